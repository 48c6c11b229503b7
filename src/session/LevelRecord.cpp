#include "session/LevelRecord.h"

#include <cstdint>

#include "core/PrefKeys.h"
#include "platform/engine/Saturate.h"
#include "services/PlayGamesScript.h"

namespace game {

LevelRecord::LevelRecord(std::string sceneName) : scene_(std::move(sceneName)) {}

bool LevelRecord::Exists() const {
    return PrefKeys::Record.Has(scene_);
}

int LevelRecord::Stored() const {
    return PrefKeys::Record.Get(scene_);
}

bool LevelRecord::Keep(float score) {
    // A score beyond the record's range keeps the largest record rather than wrapping.
    const auto value = engine::SaturatingCast<std::int32_t>(score);
    if (!Exists()) {
        Save(value);
        return false;
    }
    if (Stored() >= value)
        return false;
    Save(value);
    return true;
}

void LevelRecord::Save(int score) {
    PrefKeys::Record.Set(scene_, score);
    // Reports while signed out are dropped by the games service.
    const std::string board = PlayGamesScript::LeaderboardOf(scene_);
    if (!board.empty())
        PlayGamesScript::AddScoreToLeaderboard(board, static_cast<int64_t>(score));
}

}  // namespace game
