#pragma once
// What a test needs before it opens a level scene in this process.

#include <gtest/gtest.h>

#include <string>

#include "core/AuthoredData.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "core/PrefKeys.h"
#include "platform/device/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "scenes/LevelScene.h"
#include "session/UIController.h"

namespace game {

// Loads the authored data (once a process) and registers the core resources and the level
// scenes; a failure names what the data lacks. Use as ASSERT_TRUE(PrepareLevelScenes()).
inline ::testing::AssertionResult PrepareLevelScenes() {
    std::string error;
    if (!AuthoredData::loaded() && !LoadAuthoredData(&error))
        return ::testing::AssertionFailure() << error;
    RegisterCoreResources();
    RegisterLevelScenes();
    return ::testing::AssertionSuccess();
}

// The next level scene opens as the game of a player past the tutorial, with nothing left of an
// earlier test: no preference store, the clock, input, canvas and camera shake reset, the game's
// random sequence seeded with `seed`, no saved game loaded.
inline void ResetForLevelScene(unsigned seed) {
    engine::Prefs::SetStore(nullptr);
    engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
    engine::TimeControl::Reset();
    engine::Input::Reset();
    engine::Canvas::ResetInput();
    CameraShake::ResetState();
    engine::Random::SetSeed(seed);
    UIController::SetGameLoadedFromSave(false);
}

}  // namespace game
