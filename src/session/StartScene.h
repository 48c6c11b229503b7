#pragma once
// The boot step of the opening scene: starts the games-service sign-in and opens the level
// played last.

#include <string>

#include "platform/engine/Component.h"

namespace game {

class StartScene : public engine::Component {
  public:
    void Start() override;

    // Sign-in result: on success re-reports every stored record; on failure turns automatic
    // sign-in off. May run in whatever scene is loaded when the service answers.
    static void OnSignIn(bool success);

    // The level to open: "LastLoadedLevel" when it names a level scene that exists, else the
    // first level (a stale name logs a warning instead of leaving the player on a dead screen).
    static std::string LevelToOpen();

    // A level named on the command line opens instead of the stored one (once).
    static void SetLevelOverride(std::string level) { levelOverride_ = std::move(level); }

  private:
    static inline std::string levelOverride_;
};

}  // namespace game
