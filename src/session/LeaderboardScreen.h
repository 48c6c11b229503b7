#pragma once
// The leaderboard screen of the local games service: a dialog over the loaded scene with the
// planet's title and the player's best score on its leaderboard with the day it was reached (or a
// word that there is none yet), the earlier bests it beat with their days, noting that the scores
// are kept on this device, with a close button; the back key closes it too. A dark backdrop takes
// every touch, so nothing under it can be pressed while it is open, and running play goes to the
// pause menu behind it: closing it returns to the screen it was opened over (the waiting, pause or
// game-over screen). It belongs to the scene it was opened in and goes with it.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/services/GamesService.h"

namespace game {

class LeaderboardScreen : public engine::Component {
  public:
    // Builds the screen of `view` over the loaded scene, in place of one already open; nullptr
    // when no scene is loaded.
    static LeaderboardScreen* Present(const engine::LeaderboardView& view);
    // Makes Present the local games service's leaderboard screen.
    static void Install(engine::LocalGamesService& service);
    // The screen open in the loaded scene, if any (a closing one is no longer open).
    static LeaderboardScreen* Open();

    // The back key closes the screen.
    void Update() override;
    // Click, then the screen fades out and is removed; it takes no touch from now on.
    void Close();
    bool closing() const { return closing_; }

    // The title of the planet whose leaderboard `leaderboardId` is; the id itself for a
    // leaderboard no planet names.
    static std::string PlanetOfLeaderboard(const std::string& leaderboardId);
    // A day "YYYY-MM-DD" as the current language writes it; empty for no day.
    static std::string FormatDay(const std::string& day);

    // How long the screen takes to come in and to go.
    static constexpr float kFadeSeconds = 0.25f;

    std::string leaderboardId;
    engine::Ref<engine::Text> planetTitle;
    // The best score, or the note that there is none yet.
    engine::Ref<engine::Text> bestScore;
    engine::Ref<engine::Node> noRecord;
    // "Reached on ...": inactive when the day of the best is not known.
    engine::Ref<engine::Text> reachedOn;
    // The scores of the earlier bests, one per row; rows without one are inactive.
    std::vector<engine::Ref<engine::Text>> earlierBests;
    // Fades the whole screen; it stops taking touches when the screen closes.
    engine::Ref<engine::CanvasGroup> group;

  private:
    engine::Sequence RemoveAfterFade();

    engine::Ref<engine::Animator> animator_;
    bool closing_ = false;
};

}  // namespace game
