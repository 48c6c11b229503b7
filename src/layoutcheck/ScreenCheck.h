#pragma once
// What a screen driver of the layout check works with: a fresh game for each driver (an empty
// store of preferences in memory, the run's language, seed and services' stand-ins), ways to
// bring a screen up as a player would (open a scene, tap a widget, press a key, let the
// animations end) and the check of what is shown, kept under the screen's name.
//
// A driver that cannot reach a state (a widget it taps is not there) records that as a problem
// of its own, so a screen that stopped being reachable fails the check too.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "ui/LayoutRules.h"

namespace game {

class ScreenCheck {
  public:
    struct Finding {
        std::string screen;
        LayoutProblem problem;
    };
    struct Settings {
        std::string language = "en";
        // A picture of every checked screen goes here (needs a renderer), when set.
        std::optional<std::string> shotsDir;
        // Draws the frames for pictures; null in headless runs.
        std::function<void(engine::Application&)> attachPresenter;
    };

    explicit ScreenCheck(Settings settings);
    ~ScreenCheck();

    // A new game for the next driver: a new application, an empty store of preferences for a
    // player who has had the tutorial, the run's seed, the services' stand-ins.
    void Begin();
    // The last game ends (before the renderer it draws with goes).
    void End() { app_.reset(); }
    engine::Application& app() { return *app_; }

    // Loads a scene at once and lets its opening animations end.
    void Open(const std::string& scene);
    // Runs frames: long enough by default for a slide, a fade or a pop to end.
    void Settle(int frames = 45);
    // A finger down and up on the centre of the widget named so in the scene; false (and a
    // problem of the screen being brought up) when no such widget is shown.
    bool Tap(const std::string& widget, const std::string& screen);
    // A key pressed and released.
    void Key(engine::Key key);
    engine::Node* Find(const std::string& name);
    template <typename T>
    T* Get() {
        return app_->scene() ? app_->scene()->FindObjectOfType<T>() : nullptr;
    }

    // Checks what is shown now against the layout rules, as the screen `screen`; `inPlay`: a
    // state of play, where the area kept free for the well must be clear too.
    void Check(const std::string& screen, bool inPlay = false);
    // The driver could not bring `screen` up: why.
    void Fail(const std::string& screen, const std::string& why);

    const std::vector<Finding>& findings() const { return findings_; }
    const std::vector<std::string>& screens() const { return screens_; }
    const LayoutRules& rules() const { return rules_; }

  private:
    void Shoot(const std::string& screen);

    Settings settings_;
    LayoutRules rules_;
    std::unique_ptr<engine::Application> app_;
    engine::ScriptedInput script_;
    std::vector<Finding> findings_;
    std::vector<std::string> screens_;
};

}  // namespace game
