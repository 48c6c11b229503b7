// The `cubewell` command: parses the command line, sets up the platform services and runs the
// game's frame loop until the app quits.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "audio/AudioResources.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "core/PrefKeys.h"
#include "input/AutoPlayer.h"
#include "input/GameOverReporter.h"
#include "input/PlayCommand.h"
#include "input/RecordedPlayer.h"
#include "lang/GameSettings.h"
#include "platform/device/ReplayClock.h"
#include "platform/device/ReplayFile.h"
#include "platform/device/ReplayInput.h"
#include "platform/device/ReplayRecorder.h"
#include "platform/device/ScriptedInput.h"
#include "platform/device/SdlInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataLocator.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/Time.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePresenter.h"
#include "platform/services/Analytics.h"
#include "platform/services/GamesService.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/WebOpener.h"
#include "platform/sound/SoundSystem.h"
#include "platform/storage/DataDirLock.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PngWriter.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveHealth.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "scenery/DevelopmentBuild.h"
#include "scenes/RunOptions.h"
#include "scenes/Scenes.h"
#include "services/SponsorScreen.h"
#include "session/LeaderboardScreen.h"
#include "session/SceneNameConstants.h"
#include "session/StartScene.h"
#include "session/UIController.h"
#include "shops/BoostCatalogue.h"

#ifndef CUBEWELL_VERSION
#define CUBEWELL_VERSION "dev"
#endif

namespace {

std::atomic<bool> g_terminate{false};

// Replays kept in the data folder: the runs before this one, for a bug report.
constexpr std::size_t kKeptReplays = 5;

extern "C" void OnTerminateSignal(int) {
    g_terminate = true;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Processor time of every thread of the process so far, in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Frame-time statistics of a --bench run.
struct BenchStats {
    std::vector<double> frameMs;
    double firstLevelFrameMs = -1.0;  // process start to the end of the first level frame
    // How the frames started, with a static layer (see RenderStats).
    long layerCopies = 0, layerShifts = 0, layerWarps = 0, layerBuilds = 0, fullDraws = 0;
    long partialFrames = 0, hudPixels = 0;
    // Processor time of all threads per frame, by how the frame started (copy, shift, warp,
    // build, full, and frames without a layer).
    double cpuMs[6] = {};
    long cpuFrames[6] = {};
    // With the passes timed: processor time per pass over all frames.
    double passMs[static_cast<int>(engine::RenderPass::Count)] = {};
    void Count(const engine::RenderStats& s, double frameCpuMs) {
        const int kind = s.layerCopies   ? 0
                         : s.layerShifts ? 1
                         : s.layerWarps  ? 2
                         : s.layerBuilds ? 3
                         : s.fullDraws   ? 4
                                         : 5;
        cpuMs[kind] += frameCpuMs;
        ++cpuFrames[kind];
        for (int p = 0; p < static_cast<int>(engine::RenderPass::Count); ++p)
            passMs[p] += s.passMs[p];
        layerCopies += s.layerCopies;
        layerShifts += s.layerShifts;
        layerWarps += s.layerWarps;
        layerBuilds += s.layerBuilds;
        fullDraws += s.fullDraws;
        partialFrames += s.partialFrames;
        hudPixels += s.hudPixels;
    }
    double MeanCpu(int kind) const {
        return cpuFrames[kind] ? cpuMs[kind] / static_cast<double>(cpuFrames[kind]) : 0.0;
    }
    void Print(long frames) const {
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) {
            if (sorted.empty())
                return 0.0;
            return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
        };
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(
            "{\"bench\": {\"frames\": %ld, \"median_ms\": %.4f, \"p95_ms\": %.4f, \"max_ms\": "
            "%.4f, \"first_level_frame_ms\": %.2f, \"peak_rss_mb\": %.1f, \"layer\": "
            "{\"copies\": %ld, \"shifts\": %ld, \"warps\": %ld, \"builds\": %ld, \"full\": %ld}, "
            "\"partial_frames\": %ld, \"hud_pixels_per_frame\": %ld, \"cpu_ms\": {\"copy\": %.3f, "
            "\"shift\": "
            "%.3f, \"warp\": %.3f, \"build\": %.3f, \"full\": %.3f, \"other\": %.3f}}}\n",
            frames, at(0.5), at(0.95), sorted.empty() ? 0.0 : sorted.back(), firstLevelFrameMs,
            static_cast<double>(usage.ru_maxrss) / 1024.0, layerCopies, layerShifts, layerWarps,
            layerBuilds, fullDraws, partialFrames, frames > 0 ? hudPixels / frames : 0, MeanCpu(0),
            MeanCpu(1), MeanCpu(2), MeanCpu(3), MeanCpu(4), MeanCpu(5));
        if (passMs[static_cast<int>(engine::RenderPass::Present)] > 0.0) {
            std::printf("{\"passes_ms\": {");
            for (int p = 0; p < static_cast<int>(engine::RenderPass::Count); ++p)
                std::printf("%s\"%s\": %.3f", p ? ", " : "",
                            engine::RenderPassName(static_cast<engine::RenderPass>(p)),
                            frames > 0 ? passMs[p] / static_cast<double>(frames) : 0.0);
            std::printf("}}\n");
        }
        std::fflush(stdout);
    }
};

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "cubewell: %s\n", message.c_str());
    return status;
}

// --dump-prefs: prints the stored preferences of `dataDir` as JSON. It only reads: no folder
// or file is made, a damaged store is not moved aside, and a store that cannot be read is an
// error (a folder without a store has no preferences yet and prints an empty object).
int DumpPrefs(const std::string& dataDir) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    const std::string path = dataDir + "/" + engine::SqlitePrefsStore::kFileName;
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Fail("cannot dump the preferences: cannot look at " + path + ": " + ec.message(), 1);
    if (!exists) {
        std::printf("{}\n");
        return 0;
    }
    std::string error;
    std::unique_ptr<engine::SqlitePrefsStore> store =
        engine::SqlitePrefsStore::OpenReadOnly(path, &error);
    if (!store)
        return Fail("cannot dump the preferences: " + error, 1);
    std::printf("%s\n", engine::Prefs::DumpJson(*store).c_str());
    return 0;
}

// The language the texts are shown in, as a replay repeats it.
std::string LanguageCode() {
    using Language = game::GameSettings::GameLanguage;
    switch (game::GameSettings::Instance().EffectiveLanguage()) {
        case Language::English:
            return "en";
        case Language::Russian:
            return "ru";
        case Language::Auto:
        default:
            return game::GameSettings::SystemLanguageIsRussian() ? "ru" : "en";
    }
}

// A replay refuses a store that already holds a game, so it never overwrites a player's.
bool RestorePrefs(const std::vector<engine::PrefEntry>& prefs) {
    bool stored = engine::Prefs::DeleteAll();
    for (const engine::PrefEntry& e : prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            stored = engine::Prefs::SetInt(e.key, *i) && stored;
        else if (const auto* f = std::get_if<float>(&e.value))
            stored = engine::Prefs::SetFloat(e.key, *f) && stored;
        else
            stored = engine::Prefs::SetString(e.key, std::get<std::string>(e.value)) && stored;
    }
    return stored;
}

// The data folder of a replay given none: made fresh, removed at the end.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder() {
        if (path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace game;
    const double processStart = Now();
    // Declared first, so it runs last: whatever way main ends, the singletons are freed after
    // the app, the renderer and the display are gone, and the log file closes after them.
    struct ReleaseGlobals {
        ~ReleaseGlobals() {
            engine::Globals::Release();
            engine::Log::SetFile("");
        }
    } releaseGlobals;
    RunOptions options;
    std::string error;
    if (!ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return Fail(error, 2);
    if (options.help) {
        std::fputs(RunOptionsHelp(), stdout);
        return 0;
    }
    // A replay brings the settings of its run; they replace the defaults.
    std::optional<engine::ReplayFile> replay;
    if (options.replayFile && !options.dumpPrefs) {
        replay = engine::ReplayFile::Load(*options.replayFile, &error);
        if (!replay)
            return Fail("cannot play back " + error, 2);
        if (!ApplyReplayOptions(replay->header.options, options, error))
            return Fail("cannot play back " + *options.replayFile + ": " + error, 2);
        for (const engine::ReplayCommand& c : replay->commands) {
            PlayCommand command;
            if (!options.autoplay || !PlayCommandFromName(c.name, c.arg, command))
                return Fail(fmt::format("cannot play back {}: frame {}: \"{}\" {} is not a "
                                        "command of this game's bot",
                                        *options.replayFile, c.frame, c.name, c.arg),
                            2);
        }
        const engine::ReplayHeader& h = replay->header;
        options.seed = h.seed;
        options.width = h.width;
        options.height = h.height;
        options.dt = h.dt;
        // Shown as recorded, unless asked for without a window.
        if (!options.headless && !options.offscreen) {
            options.headless = h.mode == engine::ReplayHeader::Mode::Headless;
            options.offscreen = h.mode == engine::ReplayHeader::Mode::Offscreen;
        }
    }
    // The player's data: preferences, log, screenshots. Dumping it needs nothing else.
    std::string dataDir = options.dataDir ? *options.dataDir : engine::DataPaths::DefaultDataDir();
    if (options.dumpPrefs)
        return DumpPrefs(dataDir);
    ScratchFolder scratch;
    if (replay && options.dataDir) {
        std::error_code ec;
        const std::string store = dataDir + "/" + engine::SqlitePrefsStore::kFileName;
        if (std::filesystem::exists(std::filesystem::symlink_status(store, ec)))
            return Fail("cannot play back into " + dataDir +
                            ": it holds a game's preferences, which the replay would replace "
                            "with the ones it recorded; give an empty or new folder",
                        2);
    } else if (replay) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cubewell-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return Fail(
                "cannot make a data folder for the replay: " + std::string(std::strerror(errno)),
                1);
        dataDir = scratch.path = pattern;
    }
    // Authored data, found before anything of the player's is created: the folder given on
    // the command line, else the one installed with the binary, else the source tree's.
    engine::DataPlace authored;
    if (options.authoredDataDir) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*options.authoredDataDir, ec))
            return Fail("--game-data " + *options.authoredDataDir + ": not a folder", 2);
        authored = {*options.authoredDataDir, "--game-data"};
    } else {
        auto found = engine::DataLocator::Find(
            engine::DataLocator::Candidates(engine::DataLocator::ExecutablePath(argv[0])), &error);
        if (!found)
            return Fail(error, 1);
        authored = *found;
    }
    engine::Resources::SetDataDir(authored.dir);

    if (!engine::DataPaths::EnsureDirectory(dataDir))
        return Fail("cannot create the data folder " + dataDir, 1);
    // One game per data folder, held until the process ends.
    std::string lockMessage;
    engine::DataDirLock lock = engine::DataDirLock::Acquire(dataDir, &lockMessage);
    if (lock.result() == engine::DataDirLock::Result::Busy)
        return Fail(lockMessage, 1);
    engine::DataPaths::SetCurrent(dataDir);
    engine::Log::SetFile(dataDir + "/cubewell.log");
    if (lock.result() == engine::DataDirLock::Result::NotLockable)
        engine::Log::Warning("{}; a second game on this folder is not ruled out", lockMessage);
    engine::Prefs::OpenDataDir(dataDir);
    if (!engine::SaveHealth::ok())
        engine::Log::Error("Progress of this run cannot be saved: {}",
                           engine::SaveHealth::First().detail);
    // A replay starts from the preferences its run started from; a run keeps them for its own.
    std::vector<engine::PrefEntry> startPrefs;
    if (replay) {
        if (!RestorePrefs(replay->header.prefs))
            return Fail("cannot play back " + *options.replayFile +
                            ": its preferences cannot be stored in " + dataDir,
                        1);
        engine::Log::Info("Replay of {}: {} frames, seed {}, recorded by version {}",
                          *options.replayFile, replay->endFrame, replay->header.seed,
                          replay->header.game);
        if (replay->header.game != CUBEWELL_VERSION)
            engine::Log::Warning(
                "The replay was recorded by version {} of the game and this is {}: it may not "
                "play back the same",
                replay->header.game, CUBEWELL_VERSION);
        if (!replay->finished)
            engine::Log::Warning("The replay has no end: its run was cut off after frame {}",
                                 replay->endFrame);
        else if (!replay->crash.empty())
            engine::Log::Info("The recorded run ended with {} in frame {}", replay->crash,
                              replay->endFrame);
    } else {
        startPrefs = engine::Prefs::All();
    }

    if (options.lang)
        GameSettings::SetOverride(*options.lang);
    if (options.dev)
        DevelopmentBuild::SetEnabled(true);

    // Authored data is checked before anything runs: a bad file stops here with its reason.
    engine::Log::Info("Authored data: {} ({})", authored.dir, authored.origin);
    if (!LoadAuthoredData(&error) || !BoostCatalogue::Load(&error))
        return Fail(error, 1);
    RegisterCoreResources();
    if (!RegisterAllScenes(&error))
        return Fail(error, 1);
    if (options.level && !AuthoredData::Planets()[*options.level]) {
        std::string known;
        for (const std::string& name : AuthoredData::LevelNames())
            known += (known.empty() ? "" : ", ") + name;
        return Fail("unknown level '" + *options.level + "' (known: " + known + ")", 2);
    }

    unsigned seed =
        options.seed ? *options.seed : static_cast<unsigned>(Now() * 1000.0) ^ 0x9E3779B9u;
    engine::Random::SetSeed(seed);
    engine::Log::Info("Random seed: {}", seed);

    auto games = std::make_unique<engine::LocalGamesService>(dataDir + "/leaderboards.json");
    games->SetSignInSucceeds(!options.signInFails);
    LeaderboardScreen::Install(*games);
    engine::GamesService::Set(std::move(games));
    engine::Analytics::Set(std::make_unique<engine::LocalAnalytics>(dataDir + "/analytics.log"));
    {
        using Outcome = engine::LocalRewardedVideo::Outcome;
        auto video = std::make_unique<engine::LocalRewardedVideo>();
        video->SetReady(options.videoReady);
        switch (options.videoEnd) {
            case RunOptions::VideoEnd::Player:
                video->SetOutcome(Outcome::Viewer);
                break;
            case RunOptions::VideoEnd::Watch:
                video->SetOutcome(Outcome::Finish);
                break;
            case RunOptions::VideoEnd::Skip:
                video->SetOutcome(Outcome::Skip);
                break;
            case RunOptions::VideoEnd::Fail:
                video->SetOutcome(Outcome::Fail);
                break;
        }
        SponsorScreen::Install(*video);
        engine::RewardedVideo::Set(std::move(video));
    }

    // Output: a window, an offscreen GL surface, or nothing at all.
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::Renderer> renderer;
    if (options.headless) {
        engine::Fonts::SetMetricsOnly(true);
        engine::MeshLibrary::SetLiveUpdates(false);
        renderer = engine::CreateNullRenderer(options.width, options.height);
    } else {
        engine::DisplayConfig config;
        config.width = options.width;
        config.height = options.height;
        config.offscreen = options.offscreen;
        config.fullscreen = options.fullscreen;
        config.vsync = !options.offscreen;
        // The fonts are rasterized while the display opens.
        engine::Fonts::LoadInBackground();
        display = engine::Display::Create(config, &error);
        engine::Fonts::Load();
        if (!display)
            return Fail(error, 1);
        renderer = engine::CreateGLRenderer(*display, &error);
        if (!renderer)
            return Fail(error, 1);
        // The run's one renderer holds the glyphs as a texture now.
        engine::Fonts::ReleaseTexturePixels();
    }
    engine::Input::SetScreenSize(renderer->Width(), renderer->Height());
    // A replay's screen is the recorded one; a window of another size follows it.
    if (replay) {
        engine::Input::SetScreenSize(replay->header.width, replay->header.height);
        DevelopmentBuild::SetEnabled(options.dev);
    }
    engine::QualitySettings::SetQualityLevel(
        PrefKeys::GetIntInRange(PrefKeys::Quality, 0, engine::QualitySettings::levelCount() - 1));
    engine::SoundSystem::Init(options.headless ? engine::SoundMode::Silent
                                               : engine::SoundMode::Device);
    RegisterAudioResources();

    std::string divergence;  // how a replay went its own way
    {
        engine::Application app;
        // Headless runs draw nothing, so they skip collecting the scene for the renderer.
        engine::ScenePresenter presenter(*renderer);
        if (!options.headless)
            app.SetPresenter(&presenter);
        // The overlay pass takes touches too: a replay runs it when its run did.
        app.SetOverlayEnabled(replay ? replay->header.mode != engine::ReplayHeader::Mode::Headless
                                     : !options.headless);
        const bool windowed = display && !display->offscreen();
        // A desktop's share sheet is its clipboard, and web pages open in its browser; runs
        // without a window keep both to themselves, and so does a replay, which must not open
        // the pages of its run again.
        if (windowed && !replay) {
            engine::ShareSheet::Set(std::make_unique<engine::ClipboardShareSheet>());
            engine::WebOpener::Set(std::make_unique<engine::SdlWebOpener>());
        }
        std::unique_ptr<engine::SdlInput> sdlInput;
        if (display)
            sdlInput = std::make_unique<engine::SdlInput>(display->window(), !display->offscreen());
        engine::ScriptedInput script;
        if (options.inputFile && !script.LoadFile(*options.inputFile, &error))
            return Fail(error, 2);

        // Every run records its replay: the clock's readings and the devices' events pass
        // through the recorder. A replay reads them from its file instead.
        engine::ReplayRecorder recorder;
        std::unique_ptr<engine::ReplayInput> replayInput;
        if (replay) {
            replayInput = std::make_unique<engine::ReplayInput>(*replay);
            app.SetInputSource(replayInput.get());
            app.SetClock(std::make_unique<engine::ReplayClock>(*replay));
        } else {
            if (sdlInput)
                recorder.AddSource(sdlInput.get());
            if (options.inputFile)
                recorder.AddSource(&script);
            app.SetInputSource(&recorder);
            // A window runs on the wall clock, capped; other runs step a fixed frame time.
            std::unique_ptr<engine::FrameClock> clock;
            if (windowed)
                clock = std::make_unique<engine::WallClock>();
            else
                clock = std::make_unique<engine::FixedClock>(options.dt);
            app.SetClock(recorder.WrapClock(std::move(clock)));

            engine::ReplayHeader header;
            header.game = CUBEWELL_VERSION;
            header.seed = seed;
            header.width = engine::Input::screenWidth();
            header.height = engine::Input::screenHeight();
            header.dt = options.dt;
            header.mode = options.headless ? engine::ReplayHeader::Mode::Headless
                          : windowed       ? engine::ReplayHeader::Mode::Window
                                           : engine::ReplayHeader::Mode::Offscreen;
            header.options = ReplayOptionsOf(options, LanguageCode(), DevelopmentBuild::enabled());
            header.prefs = std::move(startPrefs);
            const std::string folder = dataDir + "/replays";
            std::string path;
            if (options.recordFile)
                path = *options.recordFile;
            else if (engine::DataPaths::EnsureDirectory(folder))
                path = engine::ReplayRecorder::NewFileIn(folder);
            if (!path.empty() && recorder.Open(path, header, &error)) {
                engine::Log::Info("Replay of this run: {}", path);
                if (!options.recordFile)
                    engine::ReplayRecorder::Prune(folder, kKeptReplays);
                if (DevelopmentBuild::enabled())
                    engine::ReplayRecorder::InstallCrashHandler();
            } else if (options.recordFile) {
                return Fail(error, 1);
            } else {
                engine::Log::Warning("This run keeps no replay: {}",
                                     path.empty() ? "no folder for it" : error);
            }
        }

        // A request to end the process (kill, Ctrl+C, the terminal closing) ends the run after
        // the current frame with the app-quit notification, so the running game is saved.
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            std::signal(sig, OnTerminateSignal);

        BenchStats bench;
        // A developer's look into the frame: CUBEWELL_PASS_TIMES=1 with --bench times each
        // render pass too (each one finished before the next, which slows the frame).
        if (const char* passes = std::getenv("CUBEWELL_PASS_TIMES");
            options.bench && passes && std::string(passes) == "1")
            renderer->SetPassTiming(true);
        double frameStart = Now();
        double frameCpuStart = ProcessCpuMs();
        int levelFramesSeen = 0;
        double deadline = Now();
        app.SetFrameHook([&](long frame) {
            double now = Now();
            if (options.bench) {
                const double cpu = ProcessCpuMs();
                bench.frameMs.push_back((now - frameStart) * 1000.0);
                bench.Count(renderer->Stats(), cpu - frameCpuStart);
                frameCpuStart = cpu;
            }
            frameStart = now;
            // The frame that loads the level still ran the boot scene; the next one is the level's.
            if (app.sceneName() != SceneNameConstants::Zero && ++levelFramesSeen == 2)
                bench.firstLevelFrameMs = (now - processStart) * 1000.0;
            if (g_terminate)
                app.RequestQuit();
            // A replay's window is not played: only closing it counts.
            if (replay && sdlInput) {
                std::vector<engine::InputEvent> ignored;
                sdlInput->Poll(frame, ignored);
                for (const engine::InputEvent& e : ignored)
                    if (e.type == engine::InputEvent::Type::Quit)
                        app.RequestQuit();
            }
            // F11 fills the screen with the window or gives it back its size.
            if (display && !display->offscreen() && engine::Input::GetKeyDown(engine::Key::F11))
                display->SetFullscreen(!display->fullscreen());
            // Follow a resized window.
            if (display && (engine::Input::screenWidth() != renderer->Width() ||
                            engine::Input::screenHeight() != renderer->Height())) {
                display->OnResize(engine::Input::screenWidth(), engine::Input::screenHeight());
                renderer->OnResize(engine::Input::screenWidth(), engine::Input::screenHeight());
            }
            // Pace a window: never uncapped, a phone game must not burn the battery; screens with
            // nothing in play draw fewer frames.
            if (windowed) {
                const int fps = app.framePace() == engine::FramePace::Idle
                                    ? std::min(options.fps, engine::Application::kIdleFrameRate)
                                    : options.fps;
                deadline += 1.0 / fps;
                double t = Now();
                if (t < deadline)
                    std::this_thread::sleep_for(std::chrono::duration<double>(deadline - t));
                else if (t - deadline > 0.1)
                    deadline = t;  // after a stall, do not rush to catch up
                frameStart = Now();
            }
        });
        app.SetEndOfFrameHook([&](long frame) {
            for (const auto& shot : options.screenshots) {
                if (shot.frame != frame)
                    continue;
                engine::CapturedImage image;
                if (!engine::ScreenCapture::Capture(image)) {
                    engine::Log::Error("Screenshot of frame {} not taken: nothing is rendered",
                                       frame);
                } else if (engine::WritePng(shot.path, image.width, image.height, image.rgb,
                                            false)) {
                    engine::Log::Info("Screenshot of frame {} written to {}", frame, shot.path);
                }
            }
        });

        // Each finished game: a line on stdout for the bot and for recorded and replayed runs,
        // and a result the replay is held against.
        const bool printResults = options.autoplay || options.recordFile || options.replayFile;
        auto report = [&](const AutoPlayResult& result) {
            const std::string line = result.ToJson();
            if (printResults) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            }
            if (replayInput)
                replayInput->Check(engine::Time::frameCount(), line);
            else
                recorder.RecordCheck(line);
        };
        if (replay && options.autoplay) {
            // The bot's place, its reports first as the bot reports before it plays.
            engine::Node* node = app.persistent().CreateNode("AutoPlayer");
            node->AddComponent<GameOverReporter>()->onGameOver = report;
            node->AddComponent<RecordedPlayer>(*replayInput);
        } else if (options.autoplay) {
            AutoPlayConfig config;
            config.enabled = true;
            config.skill = options.botSkill;
            config.games = options.games;
            config.quitWhenDone = !options.botStays;
            config.shop = options.botShop;
            AutoPlayer* bot = InstallAutoPlayer(app, config);
            bot->onGameOver = report;
            bot->onCommand = [&](PlayCommand command, std::int32_t arg) {
                recorder.RecordCommand(PlayCommandName(command), arg);
            };
        } else {
            app.persistent()
                .CreateNode("GameOverReporter")
                ->AddComponent<GameOverReporter>()
                ->onGameOver = report;
        }

        if (options.level)
            StartScene::SetLevelOverride(*options.level);
        app.LoadSceneNow(SceneNameConstants::Zero);
        long limit = options.frames;
        if (replay && (limit < 0 || limit > replay->endFrame))
            limit = replay->endFrame;
        long frames = app.Run(limit);
        if (options.bench)
            bench.Print(frames);
        engine::Log::Info("Quit after {} frames", frames);
        // A game left in the middle (a player closing the app) has its state held against the
        // recording too, so a replay that went its own way is caught whether or not it ended.
        std::optional<std::string> left;
        if (UIController* ui = engine::FindObjectOfType<UIController>(); ui && !ui->isGameOver()) {
            AutoPlayResult result = AutoPlayResult::Of(*ui);
            result.end = "left";
            left = result.ToJson();
        }
        if (replay) {
            // Only a replay that ran to its end meets what its run left; a run that crashed or
            // was cut off recorded nothing there.
            if (app.frame() >= replay->endFrame) {
                if (left && replay->finished && replay->crash.empty())
                    replayInput->Check(app.frame(), *left);
                replayInput->Finish(app.frame());
            }
            if (replayInput->diverged())
                divergence = replayInput->divergence();
        } else {
            if (left)
                recorder.RecordCheck(*left);
            recorder.Finish(app.frame());
        }
    }
    // The store closes here, while the data folder's lock is still held: a last try to store
    // what could not be saved, and the log says what is lost.
    engine::Prefs::Flush();
    engine::Prefs::SetStore(nullptr);
    renderer.reset();
    display.reset();
    if (!divergence.empty())
        return Fail("the replay did not play back as recorded: " + divergence, 3);
    return 0;
}
