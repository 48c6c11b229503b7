#pragma once
// The planet catalogue: every planet of data/levels/, in planet-shop order. Planet number p
// (counting from 1) is entry p - 1. Built by AuthoredData at start-up; the level scenes, the
// leaderboards, the music and the planet shop all read it.

#include <string_view>
#include <vector>

#include "core/LevelInShop.h"

namespace game {

class Levels {
  public:
    std::vector<LevelInShop> levels;

    // The first planet whose scene name is `sceneName`, or nullptr.
    const LevelInShop* operator[](std::string_view sceneName) const;
};

}  // namespace game
