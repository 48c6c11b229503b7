// The replay format: every event type, command, result and stored value comes back as written,
// and a damaged or newer file is refused with the line and the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/device/ReplayFile.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::PrefEntry;
using engine::PrefValue;
using engine::ReplayFile;
using engine::ReplayFrame;
using engine::ReplayHeader;

InputEvent Touch(InputEvent::Type type, int finger, float x, float y) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = {x, y};
    return e;
}

InputEvent KeyEvent(InputEvent::Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

InputEvent Plain(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

// Connect and disconnect events pass the pad alone and button events stop at the button. An axis
// event has to name a button to reach the axis argument; that button is a filler, as
// ExpectSameEvent does not look at it for PadAxis.
InputEvent PadEvent(InputEvent::Type type, int pad, engine::PadButton button = engine::PadButton::A,
                    engine::PadAxis axis = engine::PadAxis::LeftX, float value = 0.0f) {
    InputEvent e;
    e.type = type;
    e.pad = pad;
    e.button = button;
    e.axis = axis;
    e.value = value;
    return e;
}

// The notches travel in value, the field a PadAxis event uses for its deflection; position says
// where the pointer was.
InputEvent Wheel(float x, float y, float notches) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.position = {x, y};
    e.value = notches;
    return e;
}

InputEvent Resize(int w, int h) {
    InputEvent e;
    e.type = InputEvent::Type::Resize;
    e.width = w;
    e.height = h;
    return e;
}

// The fields each type carries, compared; the others are not written.
void ExpectSameEvent(const InputEvent& a, const InputEvent& b) {
    // The type decides which fields are compared below, so a mismatch ends this helper at once. It
    // ends only the helper: the calling loop goes on to the next event.
    ASSERT_EQ(a.type, b.type);
    // There is no default case: a new event type without a case here would be compared by its type
    // alone, and losing its fields in the file would go unnoticed.
    switch (a.type) {
        case InputEvent::Type::Down:
        case InputEvent::Type::Move:
        case InputEvent::Type::Up:
            EXPECT_EQ(a.finger, b.finger);
            EXPECT_EQ(a.position, b.position);  // bit for bit
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            EXPECT_EQ(a.key, b.key);
            break;
        case InputEvent::Type::Resize:
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.height, b.height);
            break;
        case InputEvent::Type::PadDown:
        case InputEvent::Type::PadUp:
            EXPECT_EQ(a.pad, b.pad);
            EXPECT_EQ(a.button, b.button);
            break;
        case InputEvent::Type::PadAxis:
            EXPECT_EQ(a.pad, b.pad);
            EXPECT_EQ(a.axis, b.axis);
            EXPECT_EQ(a.value, b.value);  // bit for bit
            break;
        case InputEvent::Type::PadConnected:
        case InputEvent::Type::PadDisconnected:
            EXPECT_EQ(a.pad, b.pad);
            break;
        case InputEvent::Type::Wheel:
            EXPECT_EQ(a.position, b.position);
            EXPECT_EQ(a.value, b.value);
            break;
        // These carry nothing besides their type, which has already been compared.
        case InputEvent::Type::Pause:
        case InputEvent::Type::Resume:
        case InputEvent::Type::Quit:
            break;
    }
}

// The returned line ends with its newline, so a test can append its own lines directly and count
// them from 2. Step, mode, options and stored values keep the defaults of ReplayHeader.
std::string SmallHeader() {
    ReplayHeader h;
    h.game = "1.0.0";
    h.seed = 7;
    h.width = 540;
    h.height = 960;
    return ReplayFile::HeaderLine(h);
}

// Goes through the whole format in one file: a header with every field set, frames, commands, a
// result and an end line with a crash.
TEST(ReplayFile, EverythingWrittenReadsBackExactly) {
    ReplayHeader h;
    h.game = "1.2.3";
    // The largest seed the reader accepts; the refusal test below shows the range as 0 to
    // 4294967295.
    h.seed = 4294967295u;
    h.width = 1080;
    h.height = 1920;
    // One thirtieth has no exact binary or short decimal form, so the equality check on dt further
    // down passes only if the header text keeps enough digits to give the same float back.
    h.dt = 1.0f / 30.0f;
    h.mode = ReplayHeader::Mode::Window;
    h.options = engine::Json{{"level", "Tower"}, {"skill", 0.7f}, {"dev", true}};
    // Stored values as the store may hold them, the odd ones included: text that is not UTF-8
    // (a damaged or foreign value) and floats JSON has no number for.
    h.prefs = {{"Money", PrefValue(12.5f)},
               {"Tiny", PrefValue(std::numeric_limits<float>::denorm_min())},
               {"NegZero", PrefValue(-0.0f)},
               {"Inf", PrefValue(std::numeric_limits<float>::infinity())},
               {"MinusInf", PrefValue(-std::numeric_limits<float>::infinity())},
               {"NaN", PrefValue(std::numeric_limits<float>::quiet_NaN())},
               {"Count", PrefValue(std::numeric_limits<std::int32_t>::min())},
               {"LevelSave", PrefValue(std::string("{\"cubes\":[1,2]}\n\"quoted\" \u0416"))},
               {"Broken", PrefValue(std::string("\xff\xfe bytes\0 and a nul", 20))},
               {std::string("Key\xc3", 4), PrefValue(std::int32_t{1})}};

    // Three shapes of frame: the first has a real time and events but no delta set, the second
    // only a delta, the third a delta and a real time without events. What is left unset has to
    // come back as the same default.
    std::vector<ReplayFrame> frames(3);
    frames[0].frame = 1;
    frames[0].now = 0.000271058001;
    // Every type that ExpectSameEvent has a case for appears here, and the comparison goes by
    // index, so the order within the frame must survive too. PadAxis comes twice: once with a
    // negative stick value of many digits, once with a trigger at 1.0.
    frames[0].events = {Touch(InputEvent::Type::Down, 0, 270.25f, 480.0f),
                        Touch(InputEvent::Type::Move, 3, -1.5f, 1e-7f),
                        Touch(InputEvent::Type::Up, 64, 0.1f, 959.9999f),
                        KeyEvent(InputEvent::Type::KeyDown, Key::F11),
                        KeyEvent(InputEvent::Type::KeyUp, Key::Escape),
                        Plain(InputEvent::Type::Pause),
                        Plain(InputEvent::Type::Resume),
                        Resize(1920, 1080),
                        PadEvent(InputEvent::Type::PadConnected, 3),
                        PadEvent(InputEvent::Type::PadDown, 3, engine::PadButton::Start),
                        PadEvent(InputEvent::Type::PadUp, 3, engine::PadButton::DPadRight),
                        PadEvent(InputEvent::Type::PadAxis, 3, engine::PadButton::A,
                                 engine::PadAxis::LeftY, -0.70001221f),
                        PadEvent(InputEvent::Type::PadAxis, 0, engine::PadButton::A,
                                 engine::PadAxis::RightTrigger, 1.0f),
                        PadEvent(InputEvent::Type::PadDisconnected, 3),
                        Wheel(300.5f, 12.25f, -3.0f),
                        Plain(InputEvent::Type::Quit)};
    frames[1].frame = 2;
    frames[1].dt = 0.13228744f;
    // Frame numbers may jump: a frame without a line of its own is simply not listed.
    frames[2].frame = 90;
    // A delta of exactly zero is a real value, which a wall clock can produce, and has to come
    // back as zero.
    frames[2].dt = 0.0f;
    // Seventeen significant digits are what a double needs to survive being written as text; with
    // fewer, the comparison below would fail late in a long run.
    frames[2].now = 1234.5678901234567;

    std::string text = ReplayFile::HeaderLine(h);
    for (const ReplayFrame& f : frames)
        text += ReplayFile::FrameLine(f);
    // Commands of frame 90 follow the line of frame 90. The other way round the reader refuses the
    // file, as the refusal test shows with a command and then events in frame 5.
    text += ReplayFile::CommandLine(90, "move", 3);
    text += ReplayFile::CommandLine(90, "drop", 0);
    text += ReplayFile::CheckLine(120, "{\"score\":411,\"end\":\"time\"}");
    // Spelled out by hand to include the crash field, which the reader is to hand over as the name
    // of the signal.
    text += "{\"end\":150,\"crash\":\"SIGSEGV\"}\n";

    std::string error;
    std::optional<ReplayFile> r = ReplayFile::Parse(text, &error);
    // Stops the test here if parsing failed, before r is dereferenced, and prints the reader's own
    // reason.
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->header.game, h.game);
    EXPECT_EQ(r->header.seed, h.seed);
    EXPECT_EQ(r->header.width, 1080);
    EXPECT_EQ(r->header.height, 1920);
    EXPECT_EQ(r->header.dt, h.dt);
    EXPECT_EQ(r->header.mode, ReplayHeader::Mode::Window);
    EXPECT_EQ(r->header.options, h.options);
    ASSERT_EQ(r->header.prefs.size(), h.prefs.size());
    for (size_t i = 0; i < h.prefs.size(); ++i) {
        SCOPED_TRACE(h.prefs[i].key);
        const PrefEntry& got = r->header.prefs[i];
        // The last key ends in a lone \xc3, the first half of a two-byte UTF-8 character, so keys
        // as well as values must survive without being valid text.
        EXPECT_EQ(got.key, h.prefs[i].key);
        // Has to stop the test on a mismatch: std::get<float> below throws if the value came back
        // as another type.
        ASSERT_EQ(got.type(), h.prefs[i].type());
        if (const float* f = std::get_if<float>(&h.prefs[i].value)) {
            const float back = std::get<float>(got.value);
            // NaN compares unequal even to itself, so it needs its own check; only its being NaN
            // is required, not its sign or payload.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(back));
            } else {
                EXPECT_EQ(back, *f);
                // Negative zero equals positive zero, so the comparison above would pass for
                // "NegZero" even if the sign were lost.
                EXPECT_EQ(std::signbit(back), std::signbit(*f)) << back;
            }
        } else {
            // For text this compares every byte. "Broken" was built with an explicit length of 20:
            // 19 bytes, one of them a nul in the middle, plus the nul that closes the literal. A
            // writer that stopped at the first nul would keep 8.
            EXPECT_EQ(got.value, h.prefs[i].value);
        }
    }
    ASSERT_EQ(r->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(r->frames[i].frame, frames[i].frame);
        EXPECT_EQ(r->frames[i].dt, frames[i].dt);
        EXPECT_EQ(r->frames[i].now, frames[i].now);
        // The sizes must agree before the loop below indexes both lists with the same e.
        ASSERT_EQ(r->frames[i].events.size(), frames[i].events.size());
        for (size_t e = 0; e < frames[i].events.size(); ++e)
            ExpectSameEvent(r->frames[i].events[e], frames[i].events[e]);
    }
    ASSERT_EQ(r->commands.size(), 2u);
    EXPECT_EQ(r->commands[0].frame, 90);
    EXPECT_EQ(r->commands[0].name, "move");
    EXPECT_EQ(r->commands[0].arg, 3);
    EXPECT_EQ(r->commands[1].name, "drop");
    ASSERT_EQ(r->checks.size(), 1u);
    EXPECT_EQ(r->checks[0].frame, 120);
    // The result is itself JSON, so its quotes have to be escaped inside the line and restored on
    // reading, down to the same characters.
    EXPECT_EQ(r->checks[0].text, "{\"score\":411,\"end\":\"time\"}");
    EXPECT_TRUE(r->finished);
    // The end comes from the end line, 150, and not from the last line before it, the result in
    // frame 120.
    EXPECT_EQ(r->endFrame, 150);
    EXPECT_EQ(r->crash, "SIGSEGV");
}

// Without an end line the run counts as unfinished, and its last frame is taken from the last line
// read. Here that is the command in frame 40, although the last line with events is for frame 3.
TEST(ReplayFile, ARunCutOffPlaysUpToItsLastLine) {
    const std::string text = SmallHeader() + "{\"f\":3,\"ev\":[{\"e\":\"pause\"}]}\n" +
                             "{\"f\":40,\"cmd\":\"play\",\"arg\":0}\n";
    std::string error;
    std::optional<ReplayFile> r = ReplayFile::Parse(text, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_FALSE(r->finished);
    EXPECT_EQ(r->endFrame, 40);

    // Lines from a hand-edited copy: blank lines and Windows line ends are fine.
    r = ReplayFile::Parse(SmallHeader() + "\r\n\n{\"end\":0}\r\n\n", &error);
    ASSERT_TRUE(r) << error;
    // An end at frame 0 is a complete file too: a run that stopped before its first frame.
    EXPECT_TRUE(r->finished);
    EXPECT_EQ(r->endFrame, 0);
}

TEST(ReplayFile, DamagedOrNewerFilesAreRefusedWithTheLineAndTheReason) {
    const std::string header = SmallHeader();
    struct Case {
        // The complete file, header included where the case needs one.
        std::string text;
        // The beginning of the expected error; the rest of the message may differ.
        std::string message;
    };
    // Some cases also pin down which complaint wins. The format 4 header lacks most fields and has
    // an unknown one, yet the newer format is what gets reported. The header without its final
    // newline is complete JSON and still counts as cut off. The oversized header has no newline
    // either, but there the length is reported.
    const std::vector<Case> cases = {
        {"", "empty: it has no header line"},
        {"{\"f\":1}\n", "line 1: not a replay of this game"},
        {"plain text\n", "line 1: not a line of JSON"},
        {header.substr(0, header.size() - 1), "line 1: cut off: the file ends inside the line"},
        {R"({"replay":"cubewell","format":4,"game":"9.0","newfield":1})"
         "\n",
         "line 1: recorded in replay format 4, newer than this game plays (format 3 and older)"},
        {R"({"replay":"cubewell","format":0})"
         "\n",
         "line 1: \"format\" must be a whole number from 1"},
        {R"({"replay":"cubewell","format":1,"game":"1","seed":1,"screen":[540,960],"dt":0.1,)"
         R"("mode":"headless","options":{},"prefs":[],"extra":true})"
         "\n",
         "line 1: unexpected field \"extra\" in the header"},
        {R"({"replay":"cubewell","format":1,"game":"1","seed":-1,"screen":[540,960],"dt":0.1,)"
         R"("mode":"headless","options":{},"prefs":[]})"
         "\n",
         "line 1: \"seed\" must be a whole number from 0 to 4294967295"},
        {R"({"replay":"cubewell","format":1,"game":"1","seed":1,"screen":[540,960],"dt":0.1,)"
         R"("mode":"tv","options":{},"prefs":[]})"
         "\n",
         "line 1: \"mode\" must be"},
        {R"({"replay":"cubewell","format":1,"game":"1","seed":1,"screen":[540,960],"dt":0.1,)"
         R"("mode":"headless","options":{},"prefs":[{"key":"A","stringHex":"abc"}]})"
         "\n",
         "line 1: \"stringHex\" must be text of hex digits"},
        {header + "{\"f\":2,\"ev\":[{\"e\":\"wiggle\"}]}\n", "line 2: unknown event \"wiggle\""},
        {header + "{\"f\":2,\"ev\":[{\"e\":\"down\",\"id\":0,\"x\":1}]}\n",
         "line 2: the \"down\" event needs \"y\""},
        {header + "{\"f\":2,\"ev\":[{\"e\":\"up\",\"id\":0,\"x\":1,\"y\":2,\"z\":3}]}\n",
         "line 2: unexpected field \"z\" in the \"up\" event"},
        {header + "{\"f\":2,\"ev\":[{\"e\":\"keydown\",\"key\":\"Hyper\"}]}\n",
         "line 2: the \"keydown\" event names no key this game knows"},
        {header + "{\"f\":2,\"ev\":[{\"e\":\"resize\",\"w\":0,\"h\":5}]}\n",
         "line 2: \"w\" must be a whole number from 1 to 65535"},
        {header + R"({"f":2,"ev":[{"e":"paddown","pad":0,"btn":"Turbo"}]})"
                  "\n",
         "line 2: the \"paddown\" event names no controller button this game knows"},
        // Stick directions are read off the axes; they never come as button events.
        {header + R"({"f":2,"ev":[{"e":"padup","pad":0,"btn":"LeftStickUp"}]})"
                  "\n",
         "line 2: the \"padup\" event names no controller button this game knows"},
        {header + R"({"f":2,"ev":[{"e":"paddown","pad":-1,"btn":"A"}]})"
                  "\n",
         "line 2: \"pad\" must be a whole number from 0"},
        {header + R"({"f":2,"ev":[{"e":"padaxis","pad":0,"axis":"LeftX","v":1.5}]})"
                  "\n",
         "line 2: \"v\" must be"},
        {header + R"({"f":2,"ev":[{"e":"padaxis","pad":0,"axis":"Wheel","v":0}]})"
                  "\n",
         "line 2: the \"padaxis\" event names no controller axis this game knows"},
        {header + R"({"f":2,"ev":[{"e":"padaxis","pad":0,"axis":"LeftX"}]})"
                  "\n",
         "line 2: the \"padaxis\" event needs \"v\""},
        {header + R"({"f":2,"ev":[{"e":"padconnect"}]})"
                  "\n",
         "line 2: the \"padconnect\" event needs \"pad\""},
        {header + "{\"f\":2,\"dt\":-0.5}\n", "line 2: \"dt\""},
        {header + "{\"f\":2,\"t\":\"soon\"}\n", "line 2: \"t\" must be a finite number"},
        {header + "{\"f\":0}\n", "line 2: frames count from 1"},
        {header + "{\"f\":5}\n{\"f\":5}\n", "line 3: frame 5 comes after frame 5"},
        {header + "{\"f\":5,\"cmd\":\"move\",\"arg\":1}\n{\"f\":5,\"ev\":[]}\n",
         "line 3: frame 5 comes after frame 5"},
        {header + "{\"f\":9}\n{\"f\":8,\"check\":\"x\"}\n", "line 3: frame 8 comes after frame 9"},
        {header + "{\"f\":2,\"cmd\":\"Move!\",\"arg\":1}\n", "line 2: \"cmd\" must be a command"},
        {header + "{\"f\":2,\"cmd\":\"move\"}\n", "line 2: a command needs \"arg\""},
        {header + "{\"ev\":[]}\n", "line 2: a line must give its frame"},
        {header + "{\"f\":20}\n{\"end\":10}\n",
         "line 3: the run ends at frame 10, before frame 20"},
        {header + "{\"end\":10}\n{\"f\":11}\n", "line 3: text after the end line"},
        {header + "{\"end\":10,\"crash\":7}\n", "line 2: \"crash\" must be the name of a signal"},
        {header + "[1,2]\n", "line 2: a line must be a JSON object"},
        {header + std::string(100, '[') + "\n", "line 2: not a line of JSON: nested deeper"},
        // Beyond what a recording can hold: it would play on for ever, or take gigabytes.
        {header + "{\"end\":1000000000000}\n",
         "line 2: \"end\" must be a frame number from 0 to 100000000, the most a run records"},
        {header + "{\"f\":100000001}\n", "line 2: \"f\" must be a frame number from 0 to"},
        {header + "{\"f\":1,\"ev\":[" + std::string(ReplayFile::kMaxLineBytes, ' ') + "]}\n",
         "line 2: 1048591 bytes long, more than a recording writes on one line (at most 1 MB)"},
        {std::string(ReplayFile::kMaxHeaderBytes + 1, ' '),
         "line 1: 33554433 bytes long, more than a recording writes on one line (at most 32 MB "
         "for the header)"},
    };
    // The long lines work out as follows. The frame line has 13 bytes before the spaces and 2
    // after them, so 1048576 + 15 = 1048591, its newline not counted. The header case is one byte
    // over 32 MB: 32 * 1048576 + 1 = 33554433.
    for (const Case& c : cases) {
        // Cut to 400 characters because two of the cases are megabytes long and would flood the
        // output of a failure.
        SCOPED_TRACE(c.text.substr(0, 400));
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, &error));
        // rfind with position 0 can match only at the very start, so this reads "error begins with
        // message". If Parse wrongly accepted the text and left error empty, this check would fail
        // as well.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

}  // namespace
