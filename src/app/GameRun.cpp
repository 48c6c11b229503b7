#include "app/GameRun.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "audio/AudioResources.h"
#include "bot/AutoPlayer.h"
#include "bot/GameOverReporter.h"
#include "bot/PlayCommand.h"
#include "bot/RecordedPlayer.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "core/PrefKeys.h"
#include "diagnostics/DevelopmentBuild.h"
#include "lang/AutoLang.h"
#include "lang/GameSettings.h"
#include "lang/LangKeys.h"
#include "layoutcheck/LayoutCheck.h"
#include "platform/device/DeviceInput.h"
#include "platform/device/ReplayClock.h"
#include "platform/device/ReplayInput.h"
#include "platform/device/ReplayRecorder.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainLoop.h"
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
#include "platform/services/SystemMessage.h"
#include "platform/services/WebOpener.h"
#include "platform/sound/SoundSystem.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PngWriter.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveHealth.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "scenes/Scenes.h"
#include "services/SponsorScreen.h"
#include "session/LeaderboardScreen.h"
#include "session/SceneNameConstants.h"
#include "session/StartScene.h"
#include "session/UIController.h"
#include "shops/BoostCatalogue.h"

namespace game {
namespace {

std::atomic<bool> g_terminate{false};

// Replays kept in the data folder: the runs before this one, for a bug report.
constexpr std::size_t kKeptReplays = 5;

extern "C" void OnTerminateSignal(int) {
    g_terminate = true;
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
            "\"shift\": %.3f, \"warp\": %.3f, \"build\": %.3f, \"full\": %.3f, \"other\": "
            "%.3f}}}\n",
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

// The language the texts are shown in, as a replay repeats it.
std::string LanguageCode() {
    using Language = GameSettings::GameLanguage;
    switch (GameSettings::Instance().EffectiveLanguage()) {
        case Language::English:
            return "en";
        case Language::Russian:
            return "ru";
        case Language::Auto:
        default:
            return GameSettings::SystemLanguageIsRussian() ? "ru" : "en";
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

// Whether two paths name one folder, their links followed as far as they exist: the paths are
// resolved, nothing in the folders is read.
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    const std::filesystem::path x = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return false;
    const std::filesystem::path y = std::filesystem::weakly_canonical(b, ec);
    return !ec && x == y;
}

// `text` as one word of a shell's command line: as it is when it holds only characters no shell
// reads otherwise, else in single quotes.
std::string ShellWord(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
    });
    if (plain)
        return text;
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The local rewarded video's answer for every viewing, as --video-end asks.
engine::LocalRewardedVideo::Outcome VideoOutcome(RunOptions::VideoEnd end) {
    using Outcome = engine::LocalRewardedVideo::Outcome;
    switch (end) {
        case RunOptions::VideoEnd::Watch:
            return Outcome::Finish;
        case RunOptions::VideoEnd::Skip:
            return Outcome::Skip;
        case RunOptions::VideoEnd::Fail:
            return Outcome::Fail;
        case RunOptions::VideoEnd::Player:
        default:
            return Outcome::Viewer;
    }
}

}  // namespace

GameRun::ScratchFolder::~ScratchFolder() {
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

GameRun::GameRun(RunOptions options, std::string version, double processStart)
    : options_(std::move(options)), version_(std::move(version)), processStart_(processStart) {}

GameRun::~GameRun() = default;

double GameRun::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void GameRun::SayAlreadyRunning(bool box) const {
    if (options_.lang)
        GameSettings::SetOverride(*options_.lang);
    const bool russian = LanguageCode() == "ru";
    AutoLang::Initialize(
        russian ? AutoLang::GameLanguage::Russian : AutoLang::GameLanguage::English,
        (std::filesystem::path(authored_.dir) / AutoLang::kLangFileName).string());
    engine::SystemMessage::Show("Cubewell", AutoLang::getText(LangKeys::NoticesRunning), box);
}

int GameRun::Fail(const std::string& message, int status) {
    std::fprintf(stderr, "cubewell: %s\n", message.c_str());
    return status;
}

int GameRun::DumpPrefs(const std::string& dataDir) {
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

int GameRun::Run(const char* argv0) {
    Status stop = LoadReplay();
    if (!stop)
        stop = ChoosePlayerFolder();
    if (!stop)
        stop = FindGameData(argv0);
    // The layout check plays no game of the player's: the authored data is all it needs.
    if (!stop && options_.checkLayout) {
        LayoutCheckRun check;
        check.width = options_.width;
        check.height = options_.height;
        check.safeArea = options_.safeArea;
        check.language = options_.lang.value_or("en");
        check.offscreen = options_.offscreen;
        check.shotsDir = options_.shotsDir;
        return RunLayoutCheck(check);
    }
    if (!stop)
        stop = OpenPlayerData();
    if (!stop)
        stop = LoadGameData();
    if (!stop) {
        InstallServices();
        stop = OpenOutput();
    }
    if (stop)
        return *stop;
    // In a browser, Play leaves for the page at its frame loop and never comes back here: the
    // run closes when its frames end (see Play).
    return Close(Play());
}

int GameRun::Close(Status played) {
    // The store closes here, while the data folder's lock is still held: a last try to store
    // what could not be saved, and the log says what is lost.
    engine::Prefs::Flush();
    engine::Prefs::SetStore(nullptr);
    renderer_.reset();
    display_.reset();
    if (played)
        return *played;
    if (!divergence_.empty())
        return Fail("the replay did not play back as recorded: " + divergence_, 3);
    return 0;
}

GameRun::Status GameRun::LoadReplay() {
    if (!options_.replayFile)
        return {};
    replay_ = engine::ReplayFile::Load(*options_.replayFile, &error_);
    if (!replay_)
        return Fail("cannot play back " + error_, 2);
    if (!ApplyReplayOptions(replay_->header.options, options_, error_))
        return Fail("cannot play back " + *options_.replayFile + ": " + error_, 2);
    for (const engine::ReplayCommand& c : replay_->commands) {
        PlayCommand command;
        if (!options_.autoplay || !PlayCommandFromName(c.name, c.arg, command))
            return Fail(fmt::format("cannot play back {}: frame {}: \"{}\" {} is not a "
                                    "command of this game's bot",
                                    *options_.replayFile, c.frame, c.name, c.arg),
                        2);
    }
    const engine::ReplayHeader& h = replay_->header;
    options_.seed = h.seed;
    options_.width = h.width;
    options_.height = h.height;
    options_.dt = h.dt;
    // Shown as recorded, unless asked for without a window.
    if (!options_.headless && !options_.offscreen) {
        options_.headless = h.mode == engine::ReplayHeader::Mode::Headless;
        options_.offscreen = h.mode == engine::ReplayHeader::Mode::Offscreen;
    }
    return {};
}

GameRun::Status GameRun::ChoosePlayerFolder() {
    // The player's data: preferences, log, screenshots.
    dataDir_ = options_.dataDir ? *options_.dataDir : engine::DataPaths::DefaultDataDir();
    if (replay_ && options_.dataDir) {
        std::error_code ec;
        const std::string store = dataDir_ + "/" + engine::SqlitePrefsStore::kFileName;
        if (std::filesystem::exists(std::filesystem::symlink_status(store, ec)))
            return Fail("cannot play back into " + dataDir_ +
                            ": it holds a game's preferences, which the replay would replace "
                            "with the ones it recorded; give an empty or new folder",
                        2);
    } else if (replay_) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cubewell-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return Fail(
                "cannot make a data folder for the replay: " + std::string(std::strerror(errno)),
                1);
        dataDir_ = scratch_.path = pattern;
    }
    return {};
}

GameRun::Status GameRun::FindGameData(const char* argv0) {
    // Authored data, found before anything of the player's is created: the folder given on
    // the command line, else the one installed with the binary, else the source tree's.
    if (options_.authoredDataDir) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*options_.authoredDataDir, ec))
            return Fail("--game-data " + *options_.authoredDataDir + ": not a folder", 2);
        authored_ = {*options_.authoredDataDir, "--game-data"};
    } else {
        auto found = engine::DataLocator::Find(
            engine::DataLocator::Candidates(engine::DataLocator::ExecutablePath(argv0)), &error_);
        if (!found)
            return Fail(error_, 1);
        authored_ = *found;
        // A replay names the folder its run read, but a replay from anyone must not choose
        // what this game reads: it plays from the game's own data, and a run recorded with
        // other data plays only when the player gives that data.
        if (replay_ && options_.recordedGameData &&
            !SameFolder(*options_.recordedGameData, authored_.dir))
            return Fail(fmt::format("cannot play back {}: it was recorded with the game data in "
                                    "{}, not with this game's own ({}), and a replay reads only "
                                    "the game's own data unless told otherwise; to play it with "
                                    "the data it was recorded with, add --game-data {}",
                                    *options_.replayFile, *options_.recordedGameData, authored_.dir,
                                    ShellWord(*options_.recordedGameData)),
                        2);
    }
    if (replay_ && options_.recordedGameData && options_.authoredDataDir)
        engine::Log::Info("The replay was recorded with the game data {} and plays with {}",
                          *options_.recordedGameData, *options_.authoredDataDir);
    engine::Resources::SetDataDir(authored_.dir);
    return {};
}

GameRun::Status GameRun::OpenPlayerData() {
    if (!engine::DataPaths::EnsureDirectory(dataDir_))
        return Fail("cannot create the data folder " + dataDir_, 1);
    // One game per data folder, held until the process ends.
    std::string lockMessage;
    lock_ = engine::DataDirLock::Acquire(dataDir_, &lockMessage);
    if (lock_->result() == engine::DataDirLock::Result::Busy) {
        // Started from the desktop, a second game has no terminal to read: it says why in a
        // message box, in the player's language.
        SayAlreadyRunning(!options_.headless && !options_.offscreen);
        return Fail(lockMessage, 1);
    }
    engine::DataPaths::SetCurrent(dataDir_);
    engine::Log::SetFile(dataDir_ + "/cubewell.log");
    if (lock_->result() == engine::DataDirLock::Result::NotLockable)
        engine::Log::Warning("{}; a second game on this folder is not ruled out", lockMessage);
    engine::Prefs::OpenDataDir(dataDir_);
    if (!engine::SaveHealth::ok())
        engine::Log::Error("Progress of this run cannot be saved: {}",
                           engine::SaveHealth::First().detail);
    // A replay starts from the preferences its run started from; a run keeps them for its own.
    if (replay_) {
        if (!RestorePrefs(replay_->header.prefs))
            return Fail("cannot play back " + *options_.replayFile +
                            ": its preferences cannot be stored in " + dataDir_,
                        1);
        engine::Log::Info("Replay of {}: {} frames, seed {}, recorded by version {}",
                          *options_.replayFile, replay_->endFrame, replay_->header.seed,
                          replay_->header.game);
        if (replay_->header.game != version_)
            engine::Log::Warning(
                "The replay was recorded by version {} of the game and this is {}: it may not "
                "play back the same",
                replay_->header.game, version_);
        if (!replay_->finished)
            engine::Log::Warning("The replay has no end: its run was cut off after frame {}",
                                 replay_->endFrame);
        else if (!replay_->crash.empty())
            engine::Log::Info("The recorded run ended with {} in frame {}", replay_->crash,
                              replay_->endFrame);
    } else {
        startPrefs_ = engine::Prefs::All();
    }

    if (options_.lang)
        GameSettings::SetOverride(*options_.lang);
    if (options_.dev)
        DevelopmentBuild::SetEnabled(true);
    return {};
}

GameRun::Status GameRun::LoadGameData() {
    // Authored data is checked before anything runs: a bad file stops here with its reason.
    engine::Log::Info("Authored data: {} ({})", authored_.dir, authored_.origin);
    if (!LoadAuthoredData(&error_) || !BoostCatalogue::Load(&error_))
        return Fail(error_, 1);
    RegisterCoreResources();
    if (!RegisterAllScenes(&error_))
        return Fail(error_, 1);
    if (options_.level && !AuthoredData::Planets()[*options_.level]) {
        std::string known;
        for (const std::string& name : AuthoredData::LevelNames())
            known += (known.empty() ? "" : ", ") + name;
        return Fail("unknown level '" + *options_.level + "' (known: " + known + ")", 2);
    }
    return {};
}

void GameRun::InstallServices() {
    seed_ = options_.seed ? *options_.seed : static_cast<unsigned>(Now() * 1000.0) ^ 0x9E3779B9u;
    engine::Random::SetSeed(seed_);
    engine::Log::Info("Random seed: {}", seed_);
    // The daily well's day: --date, a replay's recorded day, else the clock's (UTC).
    if (options_.date) {
        CalendarDay::Pin(*options_.date);
        engine::Log::Info("Today is {} for this run", options_.date->ToString());
    }

    auto games = std::make_unique<engine::LocalGamesService>(dataDir_ + "/leaderboards.json");
    games->SetSignInSucceeds(!options_.signInFails);
    LeaderboardScreen::Install(*games);
    engine::GamesService::Set(std::move(games));
    engine::Analytics::Set(std::make_unique<engine::LocalAnalytics>(dataDir_ + "/analytics.log"));
    auto video = std::make_unique<engine::LocalRewardedVideo>();
    video->SetReady(options_.videoReady);
    video->SetOutcome(VideoOutcome(options_.videoEnd));
    SponsorScreen::Install(*video);
    engine::RewardedVideo::Set(std::move(video));
}

GameRun::Status GameRun::OpenOutput() {
    // Output: a window, an offscreen GL surface, or nothing at all.
    if (options_.headless) {
        engine::Fonts::SetMetricsOnly(true);
        engine::MeshLibrary::SetLiveUpdates(false);
        renderer_ = engine::CreateNullRenderer(options_.width, options_.height);
    } else {
        engine::DisplayConfig config;
        config.width = options_.width;
        config.height = options_.height;
        config.offscreen = options_.offscreen;
        config.fullscreen = options_.fullscreen;
        config.vsync = !options_.offscreen;
        // The fonts are rasterized while the display opens.
        engine::Fonts::LoadInBackground();
        display_ = engine::Display::Create(config, &error_);
        engine::Fonts::Load();
        if (!display_)
            return Fail(error_, 1);
        renderer_ = engine::CreateGLRenderer(*display_, &error_);
        if (!renderer_)
            return Fail(error_, 1);
        // The run's one renderer holds the glyphs as a texture now.
        engine::Fonts::ReleaseTexturePixels();
    }
    windowed_ = display_ && !display_->offscreen();
    engine::Input::SetScreenSize(renderer_->Width(), renderer_->Height());
    engine::Input::SetSafeArea(options_.safeArea);
    // A replay's screen is the recorded one; a window of another size follows it.
    if (replay_) {
        engine::Input::SetScreenSize(replay_->header.width, replay_->header.height);
        DevelopmentBuild::SetEnabled(options_.dev);
    }
    engine::QualitySettings::SetQualityLevel(PrefKeys::Quality.Get());
    engine::SoundSystem::Init(options_.headless ? engine::SoundMode::Silent
                                                : engine::SoundMode::Device);
    RegisterAudioResources();
    return {};
}

GameRun::Status GameRun::StartRecording(engine::ReplayRecorder& recorder) {
    engine::ReplayHeader header;
    header.game = version_;
    header.seed = seed_;
    header.width = engine::Input::screenWidth();
    header.height = engine::Input::screenHeight();
    header.dt = options_.dt;
    header.mode = options_.headless ? engine::ReplayHeader::Mode::Headless
                  : windowed_       ? engine::ReplayHeader::Mode::Window
                                    : engine::ReplayHeader::Mode::Offscreen;
    header.options = ReplayOptionsOf(options_, LanguageCode(), DevelopmentBuild::enabled());
    header.prefs = std::move(startPrefs_);
    const std::string folder = dataDir_ + "/replays";
    std::string path;
    if (options_.recordFile)
        path = *options_.recordFile;
    else if (engine::DataPaths::EnsureDirectory(folder))
        path = engine::ReplayRecorder::NewFileIn(folder);
    if (!path.empty() && recorder.Open(path, header, &error_)) {
        engine::Log::Info("Replay of this run: {}", path);
        if (!options_.recordFile)
            engine::ReplayRecorder::Prune(folder, kKeptReplays);
        if (DevelopmentBuild::enabled())
            engine::ReplayRecorder::InstallCrashHandler();
    } else if (options_.recordFile) {
        return Fail(error_, 1);
    } else {
        engine::Log::Warning("This run keeps no replay: {}",
                             path.empty() ? "no folder for it" : error_);
    }
    return {};
}

void GameRun::Report(const AutoPlayResult& result, engine::ReplayRecorder& recorder) {
    const std::string line = result.ToJson();
    if (options_.autoplay || options_.recordFile || options_.replayFile) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    if (replayInput_)
        replayInput_->Check(engine::Time::frameCount(), line);
    else
        recorder.RecordCheck(line);
}

void GameRun::InstallPlayer(engine::Application& app, engine::ReplayRecorder& recorder) {
    auto report = [this, &recorder](const AutoPlayResult& result) { Report(result, recorder); };
    if (replay_ && options_.autoplay) {
        // The bot's place, its reports first as the bot reports before it plays.
        engine::Node* node = app.persistent().CreateNode("AutoPlayer");
        node->AddComponent<GameOverReporter>()->onGameOver = report;
        node->AddComponent<RecordedPlayer>(*replayInput_);
    } else if (options_.autoplay) {
        AutoPlayConfig config;
        config.enabled = true;
        config.skill = options_.botSkill;
        config.games = options_.games;
        config.quitWhenDone = !options_.botStays;
        config.shop = options_.botShop;
        AutoPlayer* bot = InstallAutoPlayer(app, config);
        bot->onGameOver = report;
        bot->onCommand = [&recorder](PlayCommand command, std::int32_t arg) {
            recorder.RecordCommand(PlayCommandName(command), arg);
        };
    } else {
        app.persistent()
            .CreateNode("GameOverReporter")
            ->AddComponent<GameOverReporter>()
            ->onGameOver = report;
    }
}

void GameRun::EndTheRecord(engine::Application& app, engine::ReplayRecorder& recorder) {
    // A game left in the middle (a player closing the app) has its state held against the
    // recording too, so a replay that went its own way is caught whether or not it ended.
    std::optional<std::string> left;
    if (UIController* ui = engine::FindObjectOfType<UIController>(); ui && !ui->isGameOver()) {
        AutoPlayResult result = AutoPlayResult::Of(*ui);
        result.end = "left";
        left = result.ToJson();
    }
    if (replay_) {
        // Only a replay that ran to its end meets what its run left; a run that crashed or
        // was cut off recorded nothing there.
        if (app.frame() >= replay_->endFrame) {
            if (left && replay_->finished && replay_->crash.empty())
                replayInput_->Check(app.frame(), *left);
            replayInput_->Finish(app.frame());
        }
        if (replayInput_->diverged())
            divergence_ = replayInput_->divergence();
    } else {
        if (left)
            recorder.RecordCheck(*left);
        recorder.Finish(app.frame());
    }
}

GameRun::Status GameRun::Play() {
    engine::Application app;
    // Headless runs draw nothing, so they skip collecting the scene for the renderer.
    engine::ScenePresenter presenter(*renderer_);
    if (!options_.headless)
        app.SetPresenter(&presenter);
    // The overlay pass takes touches too: a replay runs it when its run did.
    app.SetOverlayEnabled(replay_ ? replay_->header.mode != engine::ReplayHeader::Mode::Headless
                                  : !options_.headless);
    // A desktop's share sheet is its clipboard, and web pages open in its browser; runs without
    // a window keep both to themselves, and so does a replay, which must not open the pages of
    // its run again.
    if (windowed_ && !replay_) {
        engine::ShareSheet::Set(std::make_unique<engine::ClipboardShareSheet>());
        engine::WebOpener::Set(std::make_unique<engine::SystemWebOpener>());
    }
    std::unique_ptr<engine::InputSource> deviceInput;
    if (display_)
        deviceInput = engine::CreateDeviceInput(*display_, !display_->offscreen());
    engine::ScriptedInput script;
    if (options_.inputFile && !script.LoadFile(*options_.inputFile, &error_))
        return Fail(error_, 2);

    // Every run records its replay: the clock's readings and the devices' events pass through
    // the recorder. A replay reads them from its file instead.
    engine::ReplayRecorder recorder;
    if (replay_) {
        replayInput_ = std::make_unique<engine::ReplayInput>(*replay_);
        app.SetInputSource(replayInput_.get());
        app.SetClock(std::make_unique<engine::ReplayClock>(*replay_));
    } else {
        if (deviceInput)
            recorder.AddSource(deviceInput.get());
        if (options_.inputFile)
            recorder.AddSource(&script);
        app.SetInputSource(&recorder);
        // A window runs on the wall clock, capped; other runs step a fixed frame time.
        std::unique_ptr<engine::FrameClock> clock;
        if (windowed_)
            clock = std::make_unique<engine::WallClock>();
        else
            clock = std::make_unique<engine::FixedClock>(options_.dt);
        app.SetClock(recorder.WrapClock(std::move(clock)));
        if (Status stop = StartRecording(recorder))
            return stop;
    }

    // A request to end the process (kill, Ctrl+C, the terminal closing) ends the run after the
    // current frame with the app-quit notification, so the running game is saved.
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, OnTerminateSignal);

    BenchStats bench;
    // A developer's look into the frame: CUBEWELL_PASS_TIMES=1 with --bench times each render
    // pass too (each one finished before the next, which slows the frame).
    if (const char* passes = std::getenv("CUBEWELL_PASS_TIMES");
        options_.bench && passes && std::string(passes) == "1")
        renderer_->SetPassTiming(true);
    double frameStart = Now();
    double frameCpuStart = ProcessCpuMs();
    int levelFramesSeen = 0;
    app.SetFrameHook([&](long frame) {
        double now = Now();
        if (options_.bench) {
            const double cpu = ProcessCpuMs();
            bench.frameMs.push_back((now - frameStart) * 1000.0);
            bench.Count(renderer_->Stats(), cpu - frameCpuStart);
            frameCpuStart = cpu;
        }
        frameStart = now;
        // The frame that loads the level still ran the boot scene; the next one is the level's.
        if (app.sceneName() != SceneNameConstants::Zero && ++levelFramesSeen == 2)
            bench.firstLevelFrameMs = (now - processStart_) * 1000.0;
        if (g_terminate)
            app.RequestQuit();
        // A replay's window is not played: only closing it counts.
        if (replay_ && deviceInput) {
            std::vector<engine::InputEvent> ignored;
            deviceInput->Poll(frame, ignored);
            for (const engine::InputEvent& e : ignored)
                if (e.type == engine::InputEvent::Type::Quit)
                    app.RequestQuit();
        }
        // F11 fills the screen with the window or gives it back its size.
        if (display_ && !display_->offscreen() && engine::Input::GetKeyDown(engine::Key::F11))
            display_->SetFullscreen(!display_->fullscreen());
        // Follow a resized window.
        if (display_ && (engine::Input::screenWidth() != renderer_->Width() ||
                         engine::Input::screenHeight() != renderer_->Height())) {
            display_->OnResize(engine::Input::screenWidth(), engine::Input::screenHeight());
            renderer_->OnResize(engine::Input::screenWidth(), engine::Input::screenHeight());
        }
    });
    app.SetEndOfFrameHook([&](long frame) {
        for (const auto& shot : options_.screenshots) {
            if (shot.frame != frame)
                continue;
            engine::CapturedImage image;
            if (!engine::ScreenCapture::Capture(image)) {
                engine::Log::Error("Screenshot of frame {} not taken: nothing is rendered", frame);
            } else if (engine::WritePng(shot.path, image.width, image.height, image.rgb, false)) {
                engine::Log::Info("Screenshot of frame {} written to {}", frame, shot.path);
            }
        }
    });

    // Each finished game: a line on stdout for the bot and for recorded and replayed runs, and
    // a result the replay is held against.
    InstallPlayer(app, recorder);
    if (options_.level)
        StartScene::SetLevelOverride(*options_.level);
    if (options_.daily)
        StartScene::SetLevelOverride(SceneNameConstants::Daily);
    app.LoadSceneNow(SceneNameConstants::Zero);
    engine::MainLoopConfig loop;
    loop.maxFrames = options_.frames;
    if (replay_ && (loop.maxFrames < 0 || loop.maxFrames > replay_->endFrame))
        loop.maxFrames = replay_->endFrame;
    // A window is paced; other runs step a fixed frame time as fast as they can.
    loop.fps = windowed_ ? options_.fps : 0;
    loop.frameBegins = [&] { frameStart = Now(); };
    engine::MainLoop::Run(app, std::move(loop), [&](long frames) {
        if (options_.bench)
            bench.Print(frames);
        engine::Log::Info("Quit after {} frames", frames);
        EndTheRecord(app, recorder);
        // A page keeps the application for as long as it is open: the run closes here.
        return engine::MainLoop::returns() ? 0 : Close({});
    });
    return {};
}

}  // namespace game
