// The local games service's leaderboard file: best scores, or a refusal that says why.

#include <map>

#include "FuzzTarget.h"
#include "platform/services/GamesService.h"

CUBEWELL_FUZZ_TARGET(LeaderboardFile) {
    std::map<std::string, int64_t> best;
    std::string error;
    if (!engine::LocalGamesService::ParseFile(data, "leaderboards.json", best, &error))
        FUZZ_CHECK(!error.empty() && best.empty());
}
