/*
 * Turns a level's scene name into its localized title through the planet catalogue.
 */
#include "lang/PlanetTitle.h"

#include "core/AuthoredData.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"

namespace game {

std::string PlanetTitle(const std::string& sceneName) {
    const LevelInShop* planet = AuthoredData::Planets()[sceneName];
    // planet is null for an unknown scene, so it is tested before nameKey is read.
    return planet ? AutoLang::getText(LangGroupConstants::Planets, planet->nameKey) : sceneName;
}

}  // namespace game
