/*
 * Decides which language the texts use: an override for this run wins over the configured value,
 * and Auto is settled from the locale variables of the environment. AutoLang reads the result when
 * it loads, so a later change here does not alter texts by itself.
 */
#include "lang/GameSettings.h"

#include <cctype>
#include <cstdlib>

#include "platform/engine/Globals.h"

namespace game {
namespace {
// The override is static and not part of the record, so assigning a fresh GameSettings would leave
// it set; both have to be reset.
const engine::GlobalState kLanguage(engine::GlobalScope::Process, [] {
    GameSettings::ClearOverride();
    GameSettings::Instance() = GameSettings{};
});
}  // namespace

GameSettings& GameSettings::Instance() {
    static GameSettings settings;
    return settings;
}

void GameSettings::SetOverride(GameLanguage language) {
    override_ = language;
}

bool GameSettings::SetOverride(std::string_view code) {
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, which a plain char outside
    // ASCII can be, hence the cast.
    for (char c : code)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "en")
        override_ = GameLanguage::English;
    else if (lower == "ru")
        override_ = GameLanguage::Russian;
    else if (lower == "auto")
        override_ = GameLanguage::Auto;
    else
        return false;
    return true;
}

void GameSettings::ClearOverride() {
    override_.reset();
}

std::string GameSettings::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

bool GameSettings::IsRussianLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or with a hyphen as in "ru-RU": only the
    // language part counts, so "rue_UA" (Rusyn) is not Russian.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    // With no separator, find_first_of gives npos and the whole name is compared. "RU-ru" is cut
    // to "RU" and matches; an empty name fails the size test before any character is read.
    return language.size() == 2 && std::tolower(static_cast<unsigned char>(language[0])) == 'r' &&
           std::tolower(static_cast<unsigned char>(language[1])) == 'u';
}

bool GameSettings::SystemLanguageIsRussian() {
    return IsRussianLocale(SystemLanguage());
}

}  // namespace game
