#pragma once
// The game's configuration record: which language the texts are shown in. The value is build
// configuration (CUBEWELL_GAME_LANGUAGE: 0 Auto, 1 English, 2 Russian; Auto by default); a
// command-line override (--lang en|ru) can replace it for one run.

#include <optional>
#include <string>
#include <string_view>

#include "lang/AutoLang.h"

namespace game {

class GameSettings {
  public:
    using GameLanguage = AutoLang::GameLanguage;

    GameLanguage gameLanguage = kBuildLanguage;

    // The one record of the process.
    static GameSettings& Instance();

    // Replaces the configured language for this run (takes effect when the texts are next
    // loaded, so set it before the first scene).
    static void SetOverride(GameLanguage language);
    // "en", "ru" or "auto" (any case); false for anything else, which changes nothing.
    static bool SetOverride(std::string_view code);
    static void ClearOverride();
    static std::optional<GameLanguage> override() { return override_; }

    // The override when there is one, else gameLanguage.
    GameLanguage EffectiveLanguage() const { return override_.value_or(gameLanguage); }

    // The system language as the environment gives it: the first non-empty of LC_ALL,
    // LC_MESSAGES and LANG, or empty.
    static std::string SystemLanguage();
    // Whether that value names Russian.
    static bool SystemLanguageIsRussian();
    // Whether a locale name ("ru", "ru_RU", "ru-RU", "ru_RU.UTF-8", "ru_UA@latin" ...) is of the
    // Russian language, whatever the territory, codeset or modifier.
    static bool IsRussianLocale(std::string_view locale);

  private:
#ifdef CUBEWELL_GAME_LANGUAGE
    static constexpr GameLanguage kBuildLanguage =
        static_cast<GameLanguage>(CUBEWELL_GAME_LANGUAGE);
#else
    static constexpr GameLanguage kBuildLanguage = GameLanguage::Auto;
#endif
    static inline std::optional<GameLanguage> override_;
};

}  // namespace game
