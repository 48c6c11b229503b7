#include "session/TutorialPresets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/EventConstants.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/text/TextFile.h"
#include "platform/text/XmlDocument.h"
#include "session/TutorialTemplates.h"

namespace game {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct DataError {
    std::string message;
};

// Messages of the form "<file>: <member> = <value>, <reason>".
class Checker {
  public:
    explicit Checker(std::string file) : file_(std::move(file)) {}
    [[noreturn]] void Fail(const std::string& member, const std::string& reason) const {
        throw DataError{member.empty() ? fmt::format("{}: {}", file_, reason)
                                       : fmt::format("{}: {}: {}", file_, member, reason)};
    }
    [[noreturn]] void FailValue(const std::string& member, const Json& value,
                                const std::string& reason) const {
        throw DataError{fmt::format("{}: {} = {}, {}", file_, member, value.dump(), reason)};
    }

  private:
    std::string file_;
};

const char* const kPageMembers[] = {"tutorialPage", "textID", "actionName", "repeatToComplete"};

bool ValidId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

Preset ReadPage(const Checker& c, const Json& page, const std::string& at,
                const TutorialPresets::TextCheck& textIds) {
    if (!page.is_object())
        c.FailValue(at, page,
                    "must be an object with the members tutorialPage, textID, "
                    "actionName and repeatToComplete");
    for (const auto& [key, value] : page.items())
        if (std::find(std::begin(kPageMembers), std::end(kPageMembers), key) ==
            std::end(kPageMembers))
            c.Fail(at + "." + key, fmt::format("not a member of a page (members: {})",
                                               fmt::join(kPageMembers, ", ")));
    auto text = [&](const char* key, bool required) -> std::string {
        auto it = page.find(key);
        if (it == page.end()) {
            if (required)
                c.Fail(at + "." + key, "missing");
            return {};
        }
        if (!it->is_string())
            c.FailValue(at + "." + key, *it, "must be a text");
        return it->get<std::string>();
    };
    Preset p;
    p.tutorialPage = text("tutorialPage", true);
    if (!TutorialTemplates::IsPageTemplate(p.tutorialPage))
        c.FailValue(at + ".tutorialPage", page["tutorialPage"],
                    fmt::format("there is no page template of that name (known: {})",
                                fmt::join(TutorialTemplates::PageTemplates(), ", ")));
    p.textID = text("textID", true);
    // Ids go into the language file's lookup between quotes: letters, digits, '_' and '-'.
    if (!ValidId(p.textID))
        c.FailValue(at + ".textID", page["textID"], "must be letters, digits, '_' and '-'");
    std::string missing;
    if (textIds && !textIds(p.textID, &missing))
        c.FailValue(at + ".textID", page["textID"],
                    fmt::format("data/{} has no \"{}\" text for it in the group \"{}\"",
                                AutoLang::kLangFileName, missing, LangGroupConstants::Tutorial));
    p.actionName = text("actionName", false);
    const auto& known = TutorialPresets::KnownEvents();
    if (!p.actionName.empty() && std::find(known.begin(), known.end(), p.actionName) == known.end())
        c.FailValue(at + ".actionName", page["actionName"],
                    fmt::format("no part of the game raises this event, so the page would never "
                                "complete (known: {})",
                                fmt::join(known, ", ")));
    auto count = page.find("repeatToComplete");
    if (count == page.end()) {
        p.repeatToComplete = p.actionName.empty() ? 0 : 1;
    } else {
        if (!count->is_number_integer() || count->get<long long>() < 0 ||
            count->get<long long>() > 1000)
            c.FailValue(at + ".repeatToComplete", *count, "must be a whole number from 0 to 1000");
        p.repeatToComplete = static_cast<std::int32_t>(count->get<long long>());
    }
    if (p.actionName.empty() && p.repeatToComplete > 1)
        c.FailValue(at + ".repeatToComplete", *count,
                    "a page without an actionName completes when it is confirmed; use 0 or 1");
    return p;
}

// Checks ids against the language file of the data folder, when it can be read; when it
// cannot, the language loader reports that on its own and every page shows its id.
TutorialPresets::TextCheck LanguageFileCheck(const std::string& dataDir) {
    auto lang = std::make_shared<engine::XmlDocument>();
    if (!lang->LoadFile((fs::path(dataDir) / AutoLang::kLangFileName).string()))
        return {};
    return [lang](const std::string& id, std::string* missing) {
        for (const std::string& code : AutoLang::LangType())
            if (lang->SelectFirst("Settings/group[@id=$g]/string[@id=$i]/text[@lang=$l]",
                                  {{"g", LangGroupConstants::Tutorial}, {"i", id}, {"l", code}})
                    .innerText()
                    .empty()) {
                *missing = code;
                return false;
            }
        return true;
    };
}

}  // namespace

const std::vector<std::string>& TutorialPresets::KnownEvents() {
    // "GameOver" is left out: nothing raises it.
    static const std::vector<std::string> known = {
        EventConstants::MoveBlock, EventConstants::RotateBlock, EventConstants::RotateCamera,
        EventConstants::QuickDrop, EventConstants::LayerFill,   EventConstants::Pause};
    return known;
}

bool TutorialPresets::Parse(const std::string& text, const std::string& file,
                            const std::string& name, TutorialPreset& out, std::string* error,
                            const TextCheck& textIds) {
    const Checker c(file);
    try {
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded())
            c.Fail("", "not valid JSON");
        if (!j.is_object())
            c.Fail("", "the file must hold one JSON object with the list tutorialPages");
        for (const auto& [key, value] : j.items())
            if (key != "tutorialPages")
                c.Fail(key, "not a member of a tutorial (members: tutorialPages)");
        auto pages = j.find("tutorialPages");
        if (pages == j.end())
            c.Fail("tutorialPages", "missing");
        if (!pages->is_array())
            c.FailValue("tutorialPages", *pages, "must be a list of pages");
        if (pages->empty())
            c.Fail("tutorialPages", "the tutorial has no page");
        std::vector<Preset> list;
        for (size_t i = 0; i < pages->size(); ++i)
            list.push_back(ReadPage(c, (*pages)[i], fmt::format("tutorialPages[{}]", i), textIds));
        out = TutorialPreset(name, std::move(list));
        return true;
    } catch (const DataError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

bool TutorialPresets::Load(std::string* error) {
    return LoadFrom(engine::Resources::dataDir(), error);
}

bool TutorialPresets::LoadFrom(const std::string& dataDir, std::string* error) {
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    const fs::path folder = fs::path(dataDir) / kFolder;
    const std::string shown = std::string("data/") + kFolder;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (!e.is_directory() && e.path().extension() == ".json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    const TextCheck textIds = LanguageFileCheck(dataDir);
    std::vector<std::shared_ptr<const TutorialPreset>> next;
    for (const fs::path& path : files) {
        const std::string name = path.stem().string();
        const std::string file = shown + "/" + path.filename().string();
        if (!ValidId(name))
            return fail(
                fmt::format("{}: the file name is the tutorial's name; use letters, "
                            "digits, '_' and '-'",
                            file));
        std::string text, why;
        if (!engine::ReadTextFile(path, text, &why))
            return fail(fmt::format("{}: {}", file, why));
        auto preset = std::make_shared<TutorialPreset>();
        if (!Parse(text, file, name, *preset, error, textIds))
            return false;
        next.push_back(std::move(preset));
    }
    if (std::none_of(next.begin(), next.end(),
                     [](const auto& p) { return p->name() == kSimpleTutorial; }))
        return fail(
            fmt::format("{}/{}.json: missing; the first game in the simple scheme shows "
                        "this tutorial",
                        shown, kSimpleTutorial));
    loaded_ = std::move(next);
    engine::Log::Info("Tutorials loaded: {}", loaded_.size());
    return true;
}

const std::vector<std::shared_ptr<const TutorialPreset>>& TutorialPresets::All() {
    return loaded_;
}

std::shared_ptr<const TutorialPreset> TutorialPresets::Find(const std::string& name) {
    for (const auto& p : loaded_)
        if (p->name() == name)
            return p;
    return nullptr;
}

}  // namespace game
