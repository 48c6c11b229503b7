#pragma once
// What a test needs before it opens a level scene in this process.

#include <gtest/gtest.h>

#include <string>

#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "scenes/LevelScene.h"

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

}  // namespace game
