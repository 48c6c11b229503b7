#pragma once
// The game-over screen of a level's session and its buttons: it keeps the level's record and
// fills the game-over panel, counts the games played, offers the rewarded video for a bonus of
// 0.75 of the money earned (once per game over), closes the rating prompt, and plays the level
// again. The session controller opens it when the game ends.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace game {

class AdsController;
class GameOverPanel;
class SessionCounters;
class UIController;

class GameOverScreen : public engine::Component {
  public:
    // Takes the session and its counters of its node unless the scene set them, and the
    // process's rewarded-video controller (made from adsControllerPrefab when there is none).
    void Load() override;

    // Keeps the record of the finished game and fills the panel; says what became of the record
    // (for the log).
    const char* Show();

    // The video bonus: the whole part of the money earned, times 0.75.
    int CalculateRewardedBonus() const;
    // The video bonus to offer: CalculateRewardedBonus when a video is ready, else 0 (no offer).
    int CheckBonus() const;
    // Shows the video; the offer goes at once, so the bonus is taken at most once.
    void ShowRewardedAds();
    // A video was watched to the end: the bonus is paid (and stored) at once.
    void RewardedAdShowed();
    // Plays the level again, starting play at once in the reloaded level.
    void AgainBtn();
    // Closes the rating prompt.
    void NoThanks();

    // "GamesPlayed": finished games over all levels.
    static int GetGamesPlayed();
    static void SetGamesPlayed(int count);

    engine::Ref<UIController> session;
    engine::Ref<SessionCounters> counters;
    engine::Ref<GameOverPanel> gameOverPanel;
    engine::Ref<AdsController> adsController;
    // Made into the process's AdsController when none exists yet.
    engine::Prefab adsControllerPrefab;
};

}  // namespace game
