/*
 * Looks up leaderboard ids in the authored planet data and passes scores and view requests to the
 * games service, dropping them when nobody is signed in.
 */
#include "services/PlayGamesScript.h"

#include "core/AuthoredData.h"
#include "platform/services/GamesService.h"

namespace game {

std::vector<std::pair<std::string, std::string>> PlayGamesScript::LevelsId() {
    std::vector<std::pair<std::string, std::string>> table;
    for (const LevelInShop& planet : AuthoredData::Planets().levels)
        table.emplace_back(planet.sceneName, planet.leaderboard);
    return table;
}

std::string PlayGamesScript::LeaderboardOf(const std::string& sceneName) {
    const LevelInShop* planet = AuthoredData::Planets()[sceneName];
    // The lookup gives null for a scene that is no planet, which becomes an empty id.
    return planet ? planet->leaderboard : std::string();
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    auto& service = engine::GamesService::Get();
    if (!service.IsAuthenticated())
        return;
    // The outcome is ignored, so a failed report is not retried here.
    service.ReportScore(leaderboardId, score, [](bool) {});
}

void PlayGamesScript::ShowLeaderboadsUI(const std::string& leaderboardId) {
    auto& service = engine::GamesService::Get();
    if (!service.IsAuthenticated())
        return;
    service.ShowLeaderboard(leaderboardId);
}

}  // namespace game
