#pragma once
// Shows and hides the touch controls of the chosen scheme. Each record pairs a control mode with
// the node that carries that scheme together with its on-screen controls; the settings menu's
// current mode picks the record. The session controller shows the node when play starts or
// resumes and hides it when the pause menu opens and at game over, so a scheme chosen in the
// settings takes over the next time play resumes.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "session/ControlMode.h"

namespace game {

class SettingsMenu;

class GameControllers : public engine::Component {
  public:
    struct Controllers {
        ControlMode mode = ControlMode::Simple;
        engine::Ref<engine::Node> schemeNode;
    };

    // Sets the node of the first record whose mode is the settings menu's current mode active
    // (true) or inactive; the other nodes stay as they are. Nothing happens when no record
    // matches.
    void ShowController(bool show);

    engine::Ref<SettingsMenu> settingsMenu;
    std::vector<Controllers> controllers;
};

}  // namespace game
