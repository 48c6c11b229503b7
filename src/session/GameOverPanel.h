#pragma once
// The game-over panel: the big score counting up from 0, the level's best score with the badge
// of a new record, the layers cleared, the money earned, the rewarded-video offer, and the
// rating prompt (a dialog of its own over the panel). It sits on the panel's node, which stays
// inactive until the game ends.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class GameOverPanel : public engine::Component {
  public:
    // What the panel shows of a finished game.
    struct Result {
        float score = 0.0f;
        int record = 0;          // the level's best score, this game included
        bool newRecord = false;  // a stored record was beaten
        bool askRating = false;  // open the rating prompt as well
        int layers = 0;
        float moneyReceived = 0.0f;
    };

    // Opens the panel and starts counting the big score up to the game's score, one smooth step
    // per frame.
    void Show(const Result& result);
    // Hides the rewarded-video offer: the bonus is offered at most once per game over.
    void HideVideoOffer();
    // Closes the rating prompt.
    void CloseRatingPrompt();

    // The value the big score shows while it counts up.
    float countedScore() const { return bigbannerscore; }

    engine::Ref<engine::Text> bigScore;
    engine::Ref<engine::Text> highScore;
    engine::Ref<engine::Node> newRecord;
    engine::Ref<engine::Text> moneyReceivedText;
    engine::Ref<engine::Text> layersFilled;
    engine::Ref<engine::Node> VideoAdsBtn;
    engine::Ref<engine::Text> rewardedBonus;
    engine::Ref<engine::Node> doYouLike;

  private:
    engine::Sequence GainScore(float target);

    float bigbannerscore = 0.0f;
};

}  // namespace game
