#include "services/PlayGamesScript.h"

#include "platform/services/GamesService.h"

namespace game {

const std::vector<std::pair<std::string, std::string>>& PlayGamesScript::LevelsId() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"Earth2", GPGSIds::leaderboard_city},
        {"Tower", GPGSIds::leaderboard_tower},
        {"TrappistH", GPGSIds::leaderboard_north_pole},
    };
    return table;
}

std::string PlayGamesScript::LeaderboardOf(const std::string& sceneName) {
    for (auto& [scene, id] : LevelsId())
        if (scene == sceneName)
            return id;
    return {};
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    auto& service = engine::GamesService::Get();
    if (!service.IsAuthenticated())
        return;
    service.ReportScore(leaderboardId, score, [](bool) {});
}

void PlayGamesScript::ShowLeaderboadsUI(const std::string& leaderboardId) {
    auto& service = engine::GamesService::Get();
    if (!service.IsAuthenticated())
        return;
    service.ShowLeaderboard(leaderboardId);
}

}  // namespace game
