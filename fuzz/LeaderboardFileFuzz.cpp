// The local games service's leaderboard file: the bests of each leaderboard, highest first and
// no more than are kept, or a refusal that says why.

#include <map>

#include "FuzzTarget.h"
#include "platform/services/GamesService.h"

CUBEWELL_FUZZ_TARGET(LeaderboardFile) {
    using engine::LocalGamesService;
    std::map<std::string, LocalGamesService::Entries> boards;
    std::string error;
    if (!LocalGamesService::ParseFile(data, "leaderboards.json", boards, &error)) {
        FUZZ_CHECK(!error.empty() && boards.empty());
        return;
    }
    for (const auto& [id, bests] : boards) {
        FUZZ_CHECK(!bests.empty() && bests.size() <= LocalGamesService::kKeptBests);
        for (size_t i = 1; i < bests.size(); ++i)
            FUZZ_CHECK(bests[i - 1].score > bests[i].score);
    }
}
