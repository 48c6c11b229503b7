/*
 * Linear search whose result points into `levels`, so growing that vector can invalidate it.
 */
#include "core/Levels.h"

namespace game {

const LevelInShop* Levels::operator[](std::string_view sceneName) const {
    for (const LevelInShop& level : levels)
        if (level.sceneName == sceneName)
            return &level;
    return nullptr;
}

}  // namespace game
