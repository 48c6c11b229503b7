#pragma once
// The bot's stand-in in a replay: it takes the bot's place (on the first node that survives
// scene loads, so its update step comes where the bot's came) and, in each frame, gives the session
// controller the commands the bot gave in that frame, in the same order. The bot's own reasoning is
// not run: the replay holds everything it decided, so a bot changed since the recording, or one
// with another skill, plays the recorded game back just the same.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class RecordedPlayer : public engine::Component {
  public:
    // `replay` must outlive the component.
    explicit RecordedPlayer(engine::ReplayInput& replay) : replay_(replay) {}
    void Update() override;

  private:
    engine::ReplayInput& replay_;
    engine::Ref<UIController> ui_;
};

}  // namespace game
