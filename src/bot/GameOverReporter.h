#pragma once
// Reports each finished game of a run the bot does not play (the bot reports its own), with the
// line the bot writes: the score, layers, money, pieces, length and how it ended. A recorded
// run and its replay report alike, so they can be held against each other.

#include <functional>

#include "bot/AutoPlayer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class GameOverReporter : public engine::Component {
  public:
    void Update() override;

    // Called once per finished game, in the first frame that sees it over.
    std::function<void(const AutoPlayResult&)> onGameOver;

  private:
    engine::Ref<UIController> ui_;
    bool reported_ = false;
};

}  // namespace game
