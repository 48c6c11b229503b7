#pragma once
// The game's localized texts. One XML language file (the resource "LangFile") holds every text
// in English and Russian under group and id names:
//   <Settings><group id="G"><string id="I"><text
//   lang="en">...</text>...</string></group></Settings>
// The document and the chosen language are process-wide: they are loaded when an AutoLang
// component starts (or on the first lookup, if none has) and stay loaded across scene changes.

#include <array>
#include <initializer_list>
#include <string>

#include "lang/LangKeys.h"
#include "platform/engine/Component.h"
#include "platform/text/XmlDocument.h"

namespace game {

class AutoLang : public engine::Component {
  public:
    enum class GameLanguage { Auto = 0, English = 1, Russian = 2 };

    // Returned for a group, id or language entry the file does not hold.
    static constexpr const char* kNotTranslated = "Not been translated";
    // The resource name of the language file and where it lives in the data folder.
    static constexpr const char* kLangFileResource = "LangFile";
    static constexpr const char* kLangFileName = "LangFile.xml";

    // Scene value; replaced by the game settings' language when the component starts.
    GameLanguage gameLanuage = GameLanguage::Auto;

    // Takes the configured language, loads the language file and picks the language index.
    // A later start replaces the document.
    void Start() override;

    // The text of `id` in `GroupName` for the current language: all text below the first
    // matching entry, run together. kNotTranslated when nothing matches (no fallback to another
    // language). When the language file is missing or unusable the id itself is returned, so
    // every label still says something. Group or id containing a single quote match nothing and
    // log a warning.
    static std::string getText(const std::string& GroupName, const std::string& id);
    static std::string getText(const LangKey& key) { return getText(key.group, key.id); }
    // `format` with {0}, {1}, ... replaced by `values` (a placeholder without a value stays as
    // it is). Texts come from a data file, so they are filled in by plain replacement in one
    // pass, never used as a format string.
    static std::string FillText(const std::string& format,
                                std::initializer_list<std::string> values);
    // The text of `key`, filled in.
    static std::string Fill(const LangKey& key, std::initializer_list<std::string> values) {
        return FillText(getText(key), values);
    }
    // The day "YYYY-MM-DD" as the language's "DateFormat" writes it; empty for another text.
    static std::string Day(const std::string& day);

    // What Start does, callable without a scene: load `path` (default: the data folder's
    // language file) and select `language` (Auto reads the system language).
    static bool Initialize(GameLanguage language, const std::string& path = LangFilePath());
    // Replaces the document with `xml` (for tools and tests); false and an error log when the
    // text is not a usable language file, after which lookups return their ids.
    static bool LoadDocument(const std::string& xml, const std::string& sourceName);
    // Picks the language index from a setting: Russian 1, English 0, Auto by the system language.
    static void SetLanguage(GameLanguage language);
    // Forgets the document and the language, as at process start.
    static void Unload();

    static std::string LangFilePath();
    static int LangId() { return langId_; }
    static const std::array<std::string, 2>& LangType() { return kLangType; }
    static const std::string& currentLangCode() { return kLangType[langId_]; }
    static const std::string& textAsset() { return textAsset_; }
    static const engine::XmlDocument& root() { return root_; }
    // True once a usable language file is loaded.
    static bool documentReady() { return documentReady_; }

  private:
    static bool Accept(const std::string& sourceName);

    static inline const std::array<std::string, 2> kLangType{"en", "ru"};
    static inline int langId_ = 0;
    static inline std::string textAsset_;
    static inline engine::XmlDocument root_;
    static inline bool initialized_ = false;    // a load was attempted
    static inline bool documentReady_ = false;  // ... and gave a usable document
};

}  // namespace game
