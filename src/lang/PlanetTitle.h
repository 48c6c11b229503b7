#pragma once
// The title of a planet as the player reads it: the text its level file names ("nameKey") in the
// language group of planet titles, in the current language.

#include <string>

namespace game {

// The title of the planet whose level scene is `sceneName`; the scene name itself for a level
// the planet catalogue does not know.
std::string PlanetTitle(const std::string& sceneName);

}  // namespace game
