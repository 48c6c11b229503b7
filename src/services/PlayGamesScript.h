#pragma once
// Thin wrapper over the games service: leaderboard reports and views by level.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

class PlayGamesScript {
  public:
    // Level scene name → leaderboard id, in planet-shop order; each planet's level file names
    // its leaderboard.
    static std::vector<std::pair<std::string, std::string>> LevelsId();
    // The leaderboard of a level, or empty when the level has none.
    static std::string LeaderboardOf(const std::string& sceneName);

    // Both do nothing while the player is not signed in.
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    static void ShowLeaderboadsUI(const std::string& leaderboardId);
};

}  // namespace game
