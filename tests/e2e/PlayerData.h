#pragma once
// Player data folders for whole-binary tests.

#include <filesystem>

#include "platform/storage/Prefs.h"

namespace game {

// Marks the folder's player as one who has had the simple scheme's tutorial: its pages would
// pause the first game under a script that does not read them.
inline void MarkTutorialSeen(const std::filesystem::path& dir) {
    engine::Prefs::OpenDataDir(dir.string());
    engine::Prefs::SetInt("SimpleTutorial", 1);
    engine::Prefs::SetStore(nullptr);
}

}  // namespace game
