#include "session/LevelRecord.h"

#include <cstdint>

#include "core/PrefKeys.h"
#include "platform/engine/Saturate.h"
#include "platform/storage/Prefs.h"
#include "services/PlayGamesScript.h"

namespace game {

LevelRecord::LevelRecord(std::string sceneName)
    : scene_(std::move(sceneName)), key_(PrefKeys::RecordKey(scene_)) {}

bool LevelRecord::Exists() const {
    return engine::Prefs::HasKey(key_);
}

int LevelRecord::Stored() const {
    return engine::Prefs::GetInt(key_, 0);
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
    engine::Prefs::SetInt(key_, score);
    // Reports while signed out are dropped by the games service.
    const std::string board = PlayGamesScript::LeaderboardOf(scene_);
    if (!board.empty())
        PlayGamesScript::AddScoreToLeaderboard(board, static_cast<int64_t>(score));
}

}  // namespace game
