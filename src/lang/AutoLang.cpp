/*
 * Keeps one parsed language document in process-wide state and answers lookups by group, id and
 * language code. Loading picks the language index, reads the file, parses it and checks its root
 * element. A lookup made before any load starts one itself; after a failed load lookups give back
 * the id, while an entry absent from a good document gives a fixed phrase. Placeholders in a found
 * text are then filled in by plain replacement.
 */
#include "lang/AutoLang.h"

#include <set>
#include <utility>

#include "lang/GameSettings.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/ReadableFile.h"

namespace game {

namespace {

// Entries reported missing so far, so a label redrawn every frame warns once.
std::set<std::string>& ReportedMisses() {
    // Built on first use, so it is ready whatever order the static objects of the program are set
    // up in.
    static std::set<std::string> reported;
    return reported;
}

// The texts stay loaded across scenes and runs; each test starts with none.
const engine::GlobalState kDocument(engine::GlobalScope::Process, &AutoLang::Unload);

}  // namespace

void AutoLang::Start() {
    gameLanuage = GameSettings::Instance().EffectiveLanguage();
    Initialize(gameLanuage);
}

std::string AutoLang::LangFilePath() {
    return engine::Resources::DataPath(kLangFileName);
}

bool AutoLang::Initialize(GameLanguage language, const std::string& path) {
    // Set before the read, so the language choice holds even when the file cannot be loaded.
    SetLanguage(language);
    std::string text, why;
    if (!engine::ReadableFile::ReadAll(path, engine::FileKind::Language, text, &why)) {
        // Marks the attempt, not its success: otherwise getText would try the file again on every
        // lookup.
        initialized_ = true;
        documentReady_ = false;
        textAsset_.clear();
        root_.Clear();
        engine::Log::Error("Language file \"{}\" ({}) cannot be read: {}; texts show their ids",
                           kLangFileResource, path, why);
        return false;
    }
    return LoadDocument(text, path);
}

bool AutoLang::LoadDocument(const std::string& xml, const std::string& sourceName) {
    initialized_ = true;
    // Must be stored before Accept, which parses this member and receives only the name for its
    // messages.
    textAsset_ = xml;
    documentReady_ = Accept(sourceName);
    // Earlier misses belong to the replaced document; clearing them lets the new one warn afresh.
    ReportedMisses().clear();
    return documentReady_;
}

bool AutoLang::Accept(const std::string& sourceName) {
    if (!root_.LoadString(textAsset_, sourceName)) {
        engine::Log::Error("Language file is not usable XML: {}; texts show their ids",
                           root_.error()->ToString());
        return false;
    }
    if (root_.rootName() != "Settings") {
        engine::Log::Error(
            "Language file {}: the document element is <{}>, expected <Settings>; texts show "
            "their ids",
            sourceName, root_.rootName());
        // Drops the well-formed but foreign document, so root() does not expose it.
        root_.Clear();
        return false;
    }
    return true;
}

void AutoLang::SetLanguage(GameLanguage language) {
    switch (language) {
        case GameLanguage::Russian:
            langId_ = 1;
            break;
        case GameLanguage::English:
            langId_ = 0;
            break;
        case GameLanguage::Auto:
        default:
            langId_ = GameSettings::SystemLanguageIsRussian() ? 1 : 0;
            break;
    }
}

void AutoLang::Unload() {
    langId_ = 0;
    textAsset_.clear();
    root_.Clear();
    initialized_ = false;
    documentReady_ = false;
    ReportedMisses().clear();
}

std::string AutoLang::FillText(const std::string& format,
                               std::initializer_list<std::string> values) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // The size check keeps both look-ahead reads inside the string. Just one digit is
        // recognised, so "{12}" is copied as it stands.
        const bool placeholder = format[i] == '{' && i + 2 < format.size() &&
                                 format[i + 2] == '}' && format[i + 1] >= '0' &&
                                 format[i + 1] <= '9';
        // Ordinary characters get an index equal to the number of values, so the one test below
        // sends both them and placeholders without a value to the plain copy.
        const size_t n = placeholder ? static_cast<size_t>(format[i + 1] - '0') : values.size();
        if (n < values.size()) {
            out += values.begin()[n];
            // Together with the loop's own increment this passes all three characters. Inserted
            // values are not scanned again: "{1}-{0}" with "{0}" and "b" gives "b-{0}".
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string AutoLang::Day(const std::string& day) {
    if (day.size() != 10)
        return {};
    // The values go in as day, month, year: "2024-03-09" supplies "09" for {0}, "03" for {1} and
    // "2024" for {2}, and the language's format decides their order.
    return Fill(LangKeys::MenuDateFormat, {day.substr(8, 2), day.substr(5, 2), day.substr(0, 4)});
}

std::string AutoLang::getText(const std::string& GroupName, const std::string& id) {
    if (!initialized_) {
        engine::Log::Info("Texts asked for before the language was set up; loading \"{}\" now",
                          kLangFileResource);
        Initialize(GameSettings::Instance().EffectiveLanguage());
    }
    // Checked after the load above, so a failed first attempt also ends here.
    if (!documentReady_)
        return id;
    // Group and id are text values of the lookup, never query syntax. A quote cannot be part
    // of a valid name in the language file's lookups, so such a name is refused outright.
    if (GroupName.find('\'') != std::string::npos || id.find('\'') != std::string::npos) {
        engine::Log::Warning("Text lookup refused: group \"{}\" / id \"{}\" contains a quote",
                             GroupName, id);
        return kNotTranslated;
    }
    const engine::XmlNode node =
        root_.SelectFirst("Settings/group[@id=$group]/string[@id=$id]/text[@lang=$lang]",
                          {{"group", GroupName}, {"id", id}, {"lang", currentLangCode()}});
    if (!node) {
        std::string key = GroupName + "/" + id + "/" + currentLangCode();
        // insert reports true just for a new key, and the key includes the language code, so the
        // same text missing in both languages is logged once for each.
        if (ReportedMisses().insert(key).second)
            engine::Log::Warning("No \"{}\" text for group \"{}\", id \"{}\"", currentLangCode(),
                                 GroupName, id);
        return kNotTranslated;
    }
    return node.innerText();
}

}  // namespace game
