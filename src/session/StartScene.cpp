#include "session/StartScene.h"

#include "audio/AudioVoider.h"
#include "audio/MusicManager.h"
#include "core/AuthoredData.h"
#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/services/GamesService.h"
#include "services/PlayGamesScript.h"
#include "session/SaveFailureNotice.h"
#include "session/SceneNameConstants.h"

namespace game {
namespace {
const engine::GlobalState kLevelOverride(engine::GlobalScope::Process,
                                         [] { StartScene::SetLevelOverride({}); });
}  // namespace

void StartScene::Start() {
    auto& games = engine::GamesService::Get();
    games.Initialize();
    if (PrefKeys::UsePlayGames.Get() == 1)
        games.Authenticate(&StartScene::OnSignIn);
    // The sound and music players live for the whole run; the music starts here.
    AudioVoider::instance();
    MusicManager::instance();
    // So does the notice that tells the player when progress cannot be saved.
    SaveFailureNotice::instance();
    std::string level = levelOverride_.empty() ? LevelToOpen() : levelOverride_;
    levelOverride_.clear();
    if (auto* app = engine::Application::instance())
        app->LoadScene(level);
}

void StartScene::OnSignIn(bool success) {
    if (!success) {
        engine::Log::Info("Login failed for some reason");
        PrefKeys::UsePlayGames.Set(0);
        return;
    }
    PrefKeys::UsePlayGames.Set(1);
    for (auto& [scene, leaderboard] : PlayGamesScript::LevelsId()) {
        if (const std::optional<std::int32_t> record = PrefKeys::Record.Stored(scene))
            PlayGamesScript::AddScoreToLeaderboard(leaderboard, static_cast<int64_t>(*record));
    }
}

std::string StartScene::LevelToOpen() {
    auto last = PrefKeys::LastLoadedLevel.Stored();
    const std::string first(SceneNameConstants::FirstLevel);
    if (!last)
        return first;
    // A planet whose level file is gone leaves its name behind in the stored preferences. The
    // daily well is a level too: it opens the well of the day it is then.
    const bool known = AuthoredData::Planets()[*last] || *last == SceneNameConstants::Daily;
    if (!known || !engine::Application::HasScene(*last)) {
        engine::Log::Warning("LastLoadedLevel names an unknown level '{}'; opening {}", *last,
                             first);
        return first;
    }
    return *last;
}

}  // namespace game
