/*
 * Runs the screen drivers against one shared ScreenCheck, prints its findings and a summary line
 * to stdout, and turns the outcome into an exit status. Game data, resources and scenes are
 * registered first, then either an offscreen renderer or metrics-only fonts are set up, then the
 * screen size, safe area and silent sound. The drivers run only after all of that, and a setup
 * step that reports failure ends the run before the first screen.
 */
#include "layoutcheck/LayoutCheck.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "audio/AudioResources.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "layoutcheck/ScreenCheck.h"
#include "layoutcheck/ScreenDrivers.h"
#include "platform/engine/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePresenter.h"
#include "platform/sound/SoundSystem.h"
#include "scenes/Scenes.h"
#include "shops/BoostCatalogue.h"

namespace game {
namespace {

// Writes to stderr so that stdout carries only the report. The 2 is returned as the run's status,
// which keeps a failed setup apart from 1, findings present.
int SetupFailed(const std::string& why) {
    std::fprintf(stderr, "cubewell: cannot check the layout: %s\n", why.c_str());
    return 2;
}

}  // namespace

int RunLayoutCheck(const LayoutCheckRun& options) {
    // The report is the output: the game's own log lines stay out of it.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::string error;
    if (!LoadAuthoredData(&error) || !BoostCatalogue::Load(&error))
        return SetupFailed(error);
    RegisterCoreResources();
    if (!RegisterAllScenes(&error))
        return SetupFailed(error);

    // Headless: the fonts' metrics place the texts as they are drawn, without a GPU. Pictures
    // need the real renderer.
    std::unique_ptr<engine::Display> display;
    // The order of these locals matters: they are destroyed in reverse, so the presenter goes
    // before the renderer it was built on, and the renderer before its display.
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::ScenePresenter> presenter;
    if (options.offscreen) {
        engine::DisplayConfig config;
        config.width = options.width;
        config.height = options.height;
        config.offscreen = true;
        config.vsync = false;
        display = engine::Display::Create(config, &error);
        if (display)
            renderer = engine::CreateGLRenderer(*display, &error);
        // Covers both steps: when no display was created, the renderer was not attempted and is
        // still null.
        if (!renderer)
            return SetupFailed(error);
        presenter = std::make_unique<engine::ScenePresenter>(*renderer);
    } else {
        engine::Fonts::SetMetricsOnly(true);
        engine::MeshLibrary::SetLiveUpdates(false);
        if (!engine::Fonts::Load(&error))
            return SetupFailed("the texts cannot be measured: " + error);
    }
    engine::Input::SetScreenSize(options.width, options.height);
    engine::Input::SetSafeArea(options.safeArea);
    engine::SoundSystem::Init(engine::SoundMode::Silent);
    RegisterAudioResources();

    ScreenCheck::Settings settings;
    settings.language = options.language;
    if (options.shotsDir) {
        std::error_code ec;
        // A directory that already exists is not an error here; failures arrive in ec instead of
        // as an exception.
        std::filesystem::create_directories(*options.shotsDir, ec);
        if (ec)
            return SetupFailed("--shots " + *options.shotsDir + ": " + ec.message());
        settings.shotsDir = options.shotsDir;
    }
    if (presenter)
        settings.attachPresenter = [p = presenter.get()](engine::Application& app) {
            app.SetPresenter(p);
        };

    ScreenCheck check(settings);
    for (const ScreenDriver& driver : ScreenDrivers()) {
        // Begin comes before each driver, but End only once, after the last one and before the
        // findings are read.
        check.Begin();
        driver.run(check);
    }
    check.End();

    for (const ScreenCheck::Finding& f : check.findings())
        std::printf("%s: %s: %s: %s\n", f.screen.c_str(), f.problem.widget.c_str(),
                    f.problem.rule.c_str(), f.problem.figures.c_str());
    std::string names;
    for (const std::string& s : check.screens())
        names += (names.empty() ? "" : "; ") + s;
    const engine::ScreenInsets& in = options.safeArea;
    std::printf(
        "layout check at %dx%d, safe area %g,%g,%g,%g, %s: %zu problem%s on %zu screens: %s\n",
        options.width, options.height, in.top, in.bottom, in.left, in.right,
        settings.language.c_str(), check.findings().size(), check.findings().size() == 1 ? "" : "s",
        check.screens().size(), names.c_str());
    std::fflush(stdout);
    return check.findings().empty() ? 0 : 1;
}

}  // namespace game
