#pragma once
// The daily well's part of a level session, on the session controller's node of the "Daily"
// scene. When the scene loads it settles which game this is: a stored daily game of another day
// ends that day's attempt with the score it has now, then goes; a stored game of today resumes
// as what it was; a new game is today's one scored attempt when none was taken yet, otherwise
// practice. It shows which on the waiting, pause and game-over screens, ends the attempt with its
// score at game over, when the day changes during play (the game goes on as practice) and when
// the game is thrown away (restart), and gives the text to share.

#include <optional>
#include <string>

#include "core/DailyProgress.h"
#include "core/DailyWell.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class DailySession : public engine::Component {
  public:
    // Takes the session of its node; settles the game as above (before the saved game resumes,
    // which happens in the start steps).
    void Load() override;
    void Start() override;
    // Ends the attempt at game over, and when the day has changed.
    void Update() override;
    // A game thrown away without being saved (restart) ends its attempt with its score.
    void OnDestroy() override;

    // Whether this game is its day's scored attempt (false: practice).
    bool attempt() const { return attempt_; }
    // The text to share: the result of this well's attempt, once it is over (a game over not
    // yet seen by the per-frame step is taken first).
    std::optional<std::string> ShareText();
    // The planet a level scene plays: the day's planet in the daily well, else the scene's own.
    static std::string PlanetOf(const engine::Scene* scene);

    DailyWell well;
    engine::Ref<UIController> session;
    // The caption of the waiting, pause and game-over screens: the well's title and day, and
    // whether this game is scored.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> statusText;

  private:
    // The result of the game as it stands.
    DailyProgress::Result Standing() const;
    // The result of the stored game of `day` (another day's).
    static DailyProgress::Result StoredStanding(const CalendarDay& day);
    static int StarsOf(const std::string& planet, int score);
    // Ends this game's attempt with the result it has now; it is practice from then on.
    void EndAttempt();
    void ShowCaption();
    // At game over: the game-over panel's badge says whether the game counted.
    void ShowBadge();
    static constexpr float kBadgeWidth = 600.0f;

    bool attempt_ = false;
    bool open_ = false;  // the attempt is this game and still running
    bool badgeShown_ = false;
};

}  // namespace game
