// Recording a run and playing it back through the frame loop: the replayed run sees the same
// deltas, real times, touches, keys, app notifications and commands in the same frames; results
// are held against the recorded ones; a fatal signal ends the replay and names it; old replays
// are pruned.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/ReplayClock.h"
#include "platform/device/ReplayInput.h"
#include "platform/device/ReplayRecorder.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/storage/TempDir.h"

namespace {

using engine::Application;
using engine::InputEvent;
using engine::ReplayFile;

// A wall clock as a window sees one: uneven frames, a stall longer than the game simulates, a
// frame of no time at all, and real time that is not the sum of the deltas.
class JitteryClock : public engine::FrameClock {
  public:
    // Hands out the six deltas in turn, starting over after the last, and moves the real time
    // along with each one.
    float NextDelta() override {
        static constexpr float kDeltas[] = {0.0166f, 0.0331f, 0.9f, 0.0f, 0.0171f, 0.004f};
        const float dt = kDeltas[n_++ % std::size(kDeltas)];
        // Real time drifts from the sum of the deltas by a ten-millionth part plus a nanosecond,
        // so it moves on even in the frame whose delta is 0. A replay that rebuilt it by adding up
        // deltas would print other digits in the trace.
        now_ += static_cast<double>(dt) * 1.0000001 + 1e-9;
        return dt;
    }
    // Reading the time does not move it; only NextDelta does.
    double Now() override { return now_; }

  private:
    size_t n_ = 0;
    // Starts away from zero, so that the offset has to be recorded as well.
    double now_ = 0.25;
};

// What the game could see of each frame, as text.
std::vector<std::string> g_trace;

// The one component in the test scene. It adds a line to g_trace for each update and each pause or
// resume, so comparing two traces compares two runs, the order of notifications and frames
// included.
class Witness : public engine::Component {
  public:
    // Where the commands of a frame come from (the recorder takes them, the replay gives them).
    std::function<void(long frame)> onUpdate;
    void Update() override {
        using engine::Input;
        using engine::Time;
        std::ostringstream s;
        // With 17 significant digits two different doubles print differently, so equal lines mean
        // equal times and positions.
        s.precision(17);
        s << Time::frameCount() << " dt " << Time::deltaTime() << " real "
          << Time::unscaledDeltaTime() << " t " << Time::time() << " rt "
          << Time::realtimeSinceStartup() << " screen " << Input::screenWidth() << "x"
          << Input::screenHeight();
        for (const engine::Touch& t : Input::touches())
            s << " touch " << t.fingerId << ":" << static_cast<int>(t.phase) << "@" << t.position.x
              << "," << t.position.y;
        // The three keys the scripts below use. A key can show several letters in one frame: Left
        // goes down and up within frame 4 of the first test.
        for (engine::Key k : {engine::Key::Left, engine::Key::Space, engine::Key::F11})
            s << " key" << (Input::GetKeyDown(k) ? "D" : "") << (Input::GetKey(k) ? "H" : "")
              << (Input::GetKeyUp(k) ? "U" : "");
        g_trace.push_back(s.str());
        // Runs after the line is stored and may be left empty, as in the fixed clock test; calling
        // an empty std::function would throw.
        if (onUpdate)
            onUpdate(Time::frameCount());
    }
    void OnApplicationPause(bool paused) override {
        g_trace.push_back(paused ? "pause" : "resume");
    }
};

class ReplayRecorderTest : public ::testing::Test {
  protected:
    // The trace and the screen size are shared by the whole process and outlast a test, so each
    // test starts by setting them again. The size is the one Header() writes.
    void SetUp() override {
        g_trace.clear();
        // The builder gives the scene a Witness of its own, so the recording and the replaying
        // Application do not share one.
        Application::RegisterScene("ReplayWitness", [](engine::Scene& s) {
            s.CreateNode("witness")->AddComponent<Witness>();
        });
        engine::Input::SetScreenSize(540, 960);
    }
    // Call it after LoadSceneNow; the Witness is created with the scene.
    static Witness* WitnessOf(Application& app) { return app.scene()->FindObjectOfType<Witness>(); }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Leaves dt at its default; the fixed clock test sets it itself.
    engine::ReplayHeader Header() {
        engine::ReplayHeader h;
        h.game = "test";
        h.width = 540;
        h.height = 960;
        return h;
    }
    TempDir temp;
};

// Records 16 frames under the uneven clock, then plays the file in a second Application and
// compares the traces, the commands and the result.
TEST_F(ReplayRecorderTest, AReplayedRunSeesWhatTheRecordedRunSaw) {
    const std::string path = temp.File("run.replay");
    std::vector<std::string> recorded;
    {
        // Two sources, so the recorder also has to merge them into one run: in frames 4 and 7, for
        // example, only the keys have something, in frames 2 and 3 only the touches.
        engine::ScriptedInput script, keys;
        std::string error;
        ASSERT_TRUE(
            script.Parse("2 down 0.5 0.5\n3 move 0.25 0.75\n3 down 0.1 0.1\n"
                         "5 up 0.25 0.75\n6 tap 0.9 0.1\n9 pause\n11 resume\n",
                         &error))
            << error;
        ASSERT_TRUE(
            keys.Parse("4 key Left down\n4 key Left up\n7 key Space down\n"
                       "12 key Space up\n13 key F11 down\n",
                       &error))
            << error;
        InputEvent resize;
        resize.type = InputEvent::Type::Resize;
        resize.width = 1080;
        resize.height = 700;
        // Changes the screen from frame 8 on, which the trace shows in each line; it is also why
        // the size is set back before the replay.
        keys.Add(8, resize);

        // The recorder stands between the sources and the application and wraps its clock, so it
        // sees both the events and the time of a frame. It is declared before app and so destroyed
        // after it, as app keeps a pointer to it.
        engine::ReplayRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, Header(), &error)) << error;
        recorder.AddSource(&script);
        recorder.AddSource(&keys);
        Application app;
        app.SetInputSource(&recorder);
        app.SetClock(recorder.WrapClock(std::make_unique<JitteryClock>()));
        ASSERT_TRUE(app.LoadSceneNow("ReplayWitness"));
        // Plays the part of the game code that reports a command when the player acts: frames 5,
        // 10 and 15, with the frame modulo 4 as argument.
        WitnessOf(app)->onUpdate = [&](long frame) {
            if (frame % 5 == 0)
                recorder.RecordCommand("move", static_cast<int>(frame % 4));
            if (frame == 14)
                recorder.RecordCheck("{\"score\":3}");
        };
        app.Run(16);
        // Writes the end line with the last frame; without it the file would load as an unfinished
        // run.
        recorder.Finish(app.frame());
        recorded = g_trace;
    }

    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Load(path, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->finished);
    EXPECT_EQ(replay->endFrame, 16);
    ASSERT_EQ(replay->commands.size(), 3u);

    g_trace.clear();
    // The recorded run left the screen at 1080x700. The replay has to start from the size the
    // recording started with, or its first seven lines would differ.
    engine::Input::SetScreenSize(540, 960);
    // Input and clock are both built from the same loaded file; one gives the events, the other
    // the times.
    engine::ReplayInput input(*replay);
    Application app;
    app.SetInputSource(&input);
    app.SetClock(std::make_unique<engine::ReplayClock>(*replay));
    ASSERT_TRUE(app.LoadSceneNow("ReplayWitness"));
    std::vector<std::string> commands;
    // The counterpart of the recording callback: commands are now taken from the replay in the
    // frame they were given, and the result is reported again to be compared.
    WitnessOf(app)->onUpdate = [&](long frame) {
        for (const engine::ReplayCommand& c : input.TakeCommands(frame))
            commands.push_back(std::to_string(frame) + " " + c.name + " " + std::to_string(c.arg));
        if (frame == 14)
            input.Check(frame, "{\"score\":3}");
    };
    app.Run(replay->endFrame);
    // Called after the run, so that recorded results which were not reported can still count as a
    // divergence.
    input.Finish(app.frame());

    EXPECT_EQ(g_trace, recorded);
    // The arguments are 5 % 4 = 1, 10 % 4 = 2 and 15 % 4 = 3.
    EXPECT_EQ(commands, (std::vector<std::string>{"5 move 1", "10 move 2", "15 move 3"}));
    EXPECT_FALSE(input.diverged()) << input.divergence();
}

TEST_F(ReplayRecorderTest, AFixedClockRunWritesOnlyTheFramesWithEvents) {
    const std::string path = temp.File("fixed.replay");
    engine::ScriptedInput script;
    ASSERT_TRUE(script.Parse("100 tap 0.5 0.5\n400 key Space down\n", nullptr));
    engine::ReplayRecorder recorder;
    engine::ReplayHeader header = Header();
    // The same step as the clock below. With it in the header, frames need no delta of their own.
    header.dt = 1.0f / 30.0f;
    ASSERT_TRUE(recorder.Open(path, header, nullptr));
    recorder.AddSource(&script);
    std::vector<std::string> recorded;
    {
        Application app;
        app.SetInputSource(&recorder);
        app.SetClock(recorder.WrapClock(std::make_unique<engine::FixedClock>(1.0f / 30.0f)));
        ASSERT_TRUE(app.LoadSceneNow("ReplayWitness"));
        app.Run(600);
        recorder.Finish(app.frame());
        recorded = g_trace;
    }
    const std::string text = Read(path);
    // Each line ends with a newline, so the count is the number of lines: five for a run of 600
    // frames.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;  // header, 3 frames, end

    std::optional<ReplayFile> replay = ReplayFile::Parse(text, nullptr);
    ASSERT_TRUE(replay);
    g_trace.clear();
    engine::ReplayInput input(*replay);
    Application app;
    app.SetInputSource(&input);
    app.SetClock(std::make_unique<engine::ReplayClock>(*replay));
    ASSERT_TRUE(app.LoadSceneNow("ReplayWitness"));
    app.Run(replay->endFrame);
    EXPECT_EQ(g_trace, recorded);  // the real time of frame 600 is the fixed clock's sum too
}

// Compares reported results with a file that holds only results, in frames 10 and 20, and ends at
// frame 30. No application is needed, as ReplayInput is called directly.
TEST_F(ReplayRecorderTest, ResultsAreHeldAgainstTheRecordedOnes) {
    std::string text = engine::ReplayFile::HeaderLine(Header()) +
                       ReplayFile::CheckLine(10, "{\"score\":1}") +
                       ReplayFile::CheckLine(20, "{\"score\":2}") + ReplayFile::EndLine(30);
    std::optional<ReplayFile> replay = ReplayFile::Parse(text, nullptr);
    ASSERT_TRUE(replay);
    struct Case {
        std::vector<std::pair<long, std::string>> reported;
        // The frame the replay stopped at, as given to Finish.
        long frames;
        std::string divergence;  // empty: none
    };
    // Text and frame both have to match: the right result one frame late, in 21, is a divergence.
    // A result missing from the replay counts only once the run has passed its frame, so stopping
    // at 15 forgives the one of frame 20, while stopping at 30 does not.
    const std::vector<Case> cases = {
        {{{10, "{\"score\":1}"}, {20, "{\"score\":2}"}}, 30, ""},
        {{{10, "{\"score\":1}"}, {20, "{\"score\":5}"}},
         30,
         "frame 20: the replay reported {\"score\":5} where the recording has, in frame 20, "
         "{\"score\":2}"},
        {{{10, "{\"score\":1}"}, {21, "{\"score\":2}"}}, 30, "frame 21: the replay reported"},
        {{{10, "{\"score\":1}"}}, 30, "frame 20: the recording reported {\"score\":2}, which"},
        {{{10, "{\"score\":1}"}}, 15, ""},  // stopped early: the rest was never reached
        {{{10, "{\"score\":1}"}, {20, "{\"score\":2}"}, {25, "{}"}},
         30,
         "frame 25: the replay reported {} where the recording has no more results"},
    };
    for (const Case& c : cases) {
        engine::ReplayInput input(*replay);
        for (const auto& [frame, text] : c.reported)
            input.Check(frame, text);
        input.Finish(c.frames);
        // An empty expectation is the beginning of any text, so for those cases this line proves
        // nothing; the check of diverged() below does.
        EXPECT_EQ(input.divergence().rfind(c.divergence, 0), 0u) << input.divergence();
        EXPECT_EQ(input.diverged(), !c.divergence.empty());
    }
}

// A crash or a failed assertion in a development build: the replay so far gets its end line
// with the frame and the signal, and stderr names the file; the process still ends by the
// signal.
TEST_F(ReplayRecorderTest, AFatalSignalEndsTheReplayAndNamesIt) {
    const std::string path = temp.File("crash.replay");
    // EXPECT_EXIT runs this in a child process, so the abort and the installed handler leave the
    // test process alone. The file is left on disk for the parent to read.
    auto crash = [&] {
        engine::ReplayRecorder recorder;
        recorder.Open(path, Header(), nullptr);
        engine::ReplayRecorder::InstallCrashHandler();
        std::vector<InputEvent> events;
        recorder.Poll(1, events);
        // The last frame polled before the abort, and so the one the message and the end line must
        // name.
        recorder.Poll(2, events);
        std::abort();  // what a failed assertion does
    };
    // Checks two things: that the child still dies of SIGABRT instead of exiting normally, and
    // that stderr matches the pattern. The backslashes make the parentheses literal.
    EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGABRT),
                "cubewell: SIGABRT in frame 2; the replay of this run is .*crash.replay \\(play "
                "it back with --replay\\)");
    std::optional<ReplayFile> replay = ReplayFile::Load(path, nullptr);
    ASSERT_TRUE(replay);
    // Neither Finish nor the recorder's destructor ran, since abort does not unwind, so the end
    // line has to come from the crash handler.
    EXPECT_TRUE(replay->finished);
    EXPECT_EQ(replay->endFrame, 2);
    EXPECT_EQ(replay->crash, "SIGABRT");
}

// A run the reader would refuse is never written: the file ends before a frame whose input is
// more than a line holds, or past the last frame a replay may name, and it reads back.
TEST_F(ReplayRecorderTest, ARunBeyondWhatAReplayHoldsEndsItsFileWhereItStillReads) {
    struct Flood : engine::InputSource {
        // The frame to flood; 0 means none, as frames count from 1.
        long at = 0;
        void Poll(long frame, std::vector<engine::InputEvent>& out) override {
            engine::InputEvent down;
            if (frame == 2)
                out.push_back(down);
            // The frame test sits in the loop condition, so other frames add nothing. A line holds
            // 1048576 bytes, so 40000 events are too many as soon as each takes 27 bytes: 40000 *
            // 27 = 1080000.
            for (int i = 0; frame == at && i < 40000; ++i)
                out.push_back(down);
        }
    };
    // The expected end is the frame before the one that could not be written: 3 - 1 = 2 for the
    // flood, and kMaxFrame for a poll one past it. The name also serves as the file name.
    const struct {
        const char* name;
        long floodAt;
        long lastPolled;
        long end;
    } cases[] = {
        {"a flood of events", 3, 4, 2},
        {"the last frame", 0, ReplayFile::kMaxFrame + 1, ReplayFile::kMaxFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.File(std::string(c.name) + ".replay");
        Flood flood;
        flood.at = c.floodAt;
        engine::ReplayRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, Header(), nullptr));
        recorder.AddSource(&flood);
        std::vector<engine::InputEvent> events;
        // The flood case polls once more after the recording has stopped, which must not add to
        // the file. The L suffixes give the list a single element type, long.
        for (long f : {1L, 2L, 3L, c.lastPolled})
            recorder.Poll(f, events);
        EXPECT_FALSE(recorder.recording());
        std::string error;
        // Read while the recorder still exists and without a call to Finish, so the recorder
        // itself must have ended the file and handed it to the system by now.
        std::optional<ReplayFile> replay = ReplayFile::Parse(Read(path), &error);
        ASSERT_TRUE(replay) << error;
        EXPECT_TRUE(replay->finished);
        EXPECT_EQ(replay->endFrame, c.end);
        ASSERT_FALSE(replay->frames.empty());
        EXPECT_LE(replay->frames.back().frame, c.end);
        EXPECT_EQ(replay->frames[1].events.size(), 1u) << "frame 2 is kept";
    }
}

TEST_F(ReplayRecorderTest, PruningKeepsTheNewestReplaysOnly) {
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    // Files made in quick succession could share a time, so each gets its own: run0 is 10 minutes
    // old, run7 only 3. Keeping five leaves run3 to run7.
    for (int i = 0; i < 8; ++i) {
        const std::string file = temp.File("run" + std::to_string(i) + ".replay");
        // The unnamed stream closes at the end of this statement; a later flush would overwrite
        // the time set on the next line.
        std::ofstream(file) << "x";
        fs::last_write_time(file, now - std::chrono::minutes(10 - i));
    }
    std::ofstream(temp.File("notes.txt")) << "kept";
    // A folder with the right ending is not a replay. It and the notes are newer than the runs, so
    // counting them among the five would cost two more runs.
    fs::create_directory(temp.File("folder.replay"));
    engine::ReplayRecorder::Prune(temp.path(), 5);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(temp.path()))
        left.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"folder.replay", "notes.txt", "run3.replay", "run4.replay",
                                        "run5.replay", "run6.replay", "run7.replay"}));
}

}  // namespace
