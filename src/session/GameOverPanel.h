#pragma once
// The game-over panel: why the game ended, the big score counting up from 0, the level's best
// score with the badge of a new record, the layers cleared, the money earned, the stars popping
// in one by one, the rewarded-video offer, and the rating prompt (a card of its own above the
// panel, which slides in once the count has ended and the stars have popped in, so it never
// hides the result). It sits on the panel's node, which stays inactive until the game ends; the
// play-screen pieces it takes the place of (the clock, the next-piece frame) are hidden while it
// shows.
//
// Once shown, nothing on the panel moves: a used video offer leaves a line saying how the video
// ended in its place, so the button under the finger that tapped the offer stays where it was
// (a touch that follows does not land on "play again").

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/services/RewardedVideo.h"

namespace game {

class Stars;

class GameOverPanel : public engine::Component {
  public:
    // What the panel shows of a finished game.
    struct Result {
        float score = 0.0f;
        int record = 0;          // the level's best score, this game included
        bool newRecord = false;  // a stored record was beaten
        bool askRating = false;  // open the rating prompt as well
        bool timeUp = true;      // the clock ran out (else the well filled up)
        int layers = 0;
        float moneyReceived = 0.0f;
        int videoBonus = 0;                 // offered for a video when 1 or more
        std::vector<float> starThresholds;  // the level's three star scores
    };

    // Opens the panel, starts counting the big score up to the game's score (one smooth step
    // per frame) and, half a second later, lights the stars the score earned.
    void Show(const Result& result);
    // Offers the rewarded video for `bonus` ("+15"); the panel is shorter without the offer
    // (a bonus below 1).
    void ShowVideoOffer(int bonus);
    // The offer was taken: its button goes (the bonus is offered at most once per game over),
    // the panel keeps its size.
    void VideoOfferTaken();
    // How the video ended, in the offer's place: the bonus paid, or why there is none.
    void ShowVideoResult(engine::ShowResult result, int bonus);
    // The money earned, after a bonus was paid.
    void ShowMoneyReceived(float moneyReceived);
    // Closes the rating prompt.
    void CloseRatingPrompt();
    // The shop sub-menu opened under the panel lifts the panel into the rating prompt's room:
    // the prompt gives way (the player has moved on).
    void Update() override;

    // The value the big score shows while it counts up.
    float countedScore() const { return bigbannerscore; }
    bool videoOffered() const;

    // Seconds between the panel opening and the stars.
    static constexpr float kStarsDelay = 0.5f;
    // Seconds the finished result stays in sight before the rating prompt slides in.
    static constexpr float kRatingPromptPause = 0.6f;
    // Seconds the panel is up before a confirm key plays again, so that a roll or drop pressed
    // as the game ended does not restart it.
    static constexpr float kPlayAgainDelay = 1.5f;

    // "Time is up" or "The well is full", under the title.
    engine::Ref<engine::Text> reasonText;
    engine::Ref<engine::Text> bigScore;
    engine::Ref<engine::Text> highScore;
    engine::Ref<engine::Node> newRecord;
    engine::Ref<engine::Text> moneyReceivedText;
    engine::Ref<engine::Text> layersFilled;
    engine::Ref<engine::Node> VideoAdsBtn;
    // The height the video offer takes in the panel: without the offer the panel is that much
    // shorter (its rectangle's height changes; the pivot decides which edge stays).
    float videoOfferSpace = 0.0f;
    engine::Ref<engine::Text> rewardedBonus;
    // The line that takes the offer's place once it was used.
    engine::Ref<engine::Text> videoResult;
    // The rating prompt; an animation controller with the bool "Show" on it brings it in
    // (without one the prompt shows as soon as its node is active).
    engine::Ref<engine::Node> doYouLike;
    // Its animation controller has the trigger "GameOver" that pops the stars in.
    engine::Ref<Stars> gameOverStars;
    // Play-screen pieces the panel replaces while it shows.
    std::vector<engine::Ref<engine::Node>> hiddenWhileShown;

  private:
    engine::Sequence GainScore(float target);
    engine::Sequence ShowStars(float score, std::vector<float> thresholds);
    engine::Sequence RevealRatingPrompt();
    // Sizes the panel for the offer shown or not.
    void FitVideoOffer(bool offered);

    float bigbannerscore = 0.0f;
    bool counted_ = false;      // the big score shows the game's score
    bool starsShown_ = false;   // the earned stars have popped in
    float fullHeight_ = -1.0f;  // the panel's height with the offer, taken at the first fit
};

}  // namespace game
