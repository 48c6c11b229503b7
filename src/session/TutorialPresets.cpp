/*
 * Reads the tutorial files of a data folder, checks them and keeps the result in one shared list
 * that the lookups serve. LoadFrom collects the .json files, builds a text check from the language
 * file and passes each file to Parse, which has ReadPage turn every list entry into a Preset. The
 * new list replaces the shared one only after every file has passed and the required tutorial is
 * among them. Until a load succeeds, All and Find work on whatever was loaded before, at first an
 * empty list.
 */
#include "session/TutorialPresets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <filesystem>

#include "core/DataReader.h"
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

namespace fs = std::filesystem;

// ReadPage refuses members outside this list, so a new page member has to be added here as well as
// read there.
const char* const kPageMembers[] = {"tutorialPage", "textID", "actionName", "repeatToComplete"};

// The cast to unsigned char matters: isalnum is undefined for negative char values, which bytes of
// non-ASCII text can give.
bool ValidId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

Preset ReadPage(const DataValue& page, const TutorialPresets::TextCheck& textIds) {
    if (!page.isObject())
        page.FailValue(
            "must be an object with the members tutorialPage, textID, actionName and "
            "repeatToComplete");
    // Checked before anything is read because two members are optional: a misspelled
    // "repeatToComplet" would otherwise pass unnoticed and the default count would be used.
    for (const std::string& key : page.keys())
        if (std::find(std::begin(kPageMembers), std::end(kPageMembers), key) ==
            std::end(kPageMembers))
            page.find(key)->Fail(
                fmt::format("not a member of a page (members: {})", fmt::join(kPageMembers, ", ")));
    Preset p;
    const DataValue pageName = page.member("tutorialPage");
    p.tutorialPage = pageName.String();
    if (!TutorialTemplates::IsPageTemplate(p.tutorialPage))
        pageName.FailValue(fmt::format("there is no page template of that name (known: {})",
                                       fmt::join(TutorialTemplates::PageTemplates(), ", ")));
    const DataValue textId = page.member("textID");
    p.textID = textId.String();
    // Ids go into the language file's lookup between quotes: letters, digits, '_' and '-'.
    if (!ValidId(p.textID))
        textId.FailValue("must be letters, digits, '_' and '-'");
    std::string missing;
    // An empty check skips the lookup; otherwise the check fills `missing` with the language that
    // the message names.
    if (textIds && !textIds(p.textID, &missing))
        textId.FailValue(fmt::format("data/{} has no \"{}\" text for it in the group \"{}\"",
                                     AutoLang::kLangFileName, missing,
                                     LangGroupConstants::Tutorial));
    const std::optional<DataValue> action = page.find("actionName");
    p.actionName = action ? action->String() : std::string();
    const auto& known = TutorialPresets::KnownEvents();
    // A non-empty name can only have come from a present member, so `action` holds a value here.
    if (!p.actionName.empty() && std::find(known.begin(), known.end(), p.actionName) == known.end())
        action->FailValue(
            fmt::format("no part of the game raises this event, so the page would never "
                        "complete (known: {})",
                        fmt::join(known, ", ")));
    const std::optional<DataValue> count = page.find("repeatToComplete");
    // Without a count, a page with an action needs it once and a page without one gets 0. A given
    // count is read with the bounds 0 and 1000.
    p.repeatToComplete = count ? count->Int(0, 1000) : (p.actionName.empty() ? 0 : 1);
    // The defaults are 0 and 1, so a value above 1 means the member was present and `count` can be
    // dereferenced.
    if (p.actionName.empty() && p.repeatToComplete > 1)
        count->FailValue("a page without an actionName completes when it is confirmed; use 0 or 1");
    return p;
}

// Checks ids against the language file of the data folder, when it can be read; when it
// cannot, the language loader reports that on its own and every page shows its id.
TutorialPresets::TextCheck LanguageFileCheck(const std::string& dataDir) {
    auto lang = std::make_shared<engine::XmlDocument>();
    // The empty function returned here is what makes ReadPage leave the ids unchecked.
    if (!lang->LoadFile((fs::path(dataDir) / AutoLang::kLangFileName).string()))
        return {};
    // The lambda shares ownership of the document, so it stays loaded as long as any copy of the
    // check exists.
    return [lang](const std::string& id, std::string* missing) {
        // Stops at the first language whose text is empty, so one message names one language even
        // if several lack the id.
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

// ReadPage accepts only these names, so an event must be listed here before a tutorial file can
// wait for it.
const std::vector<std::string>& TutorialPresets::KnownEvents() {
    // "GameOver" is left out: nothing raises it.
    static const std::vector<std::string> known = {
        EventConstants::MoveBlock, EventConstants::RotateBlock, EventConstants::RotateCamera,
        EventConstants::QuickDrop, EventConstants::LayerFill,   EventConstants::Pause};
    return known;
}

// Pages gather in a local list and `out` is assigned only when the read succeeds, so a refused
// file leaves `out` as it was.
bool TutorialPresets::Parse(const std::string& text, const std::string& file,
                            const std::string& name, TutorialPreset& out, std::string* error,
                            const TextCheck& textIds) {
    std::vector<Preset> list;
    const bool read = DataReader::Read(
        text, file,
        [&](const DataValue& j) {
            if (!j.isObject())
                j.Fail("the file must hold one JSON object with the list tutorialPages");
            for (const std::string& key : j.keys())
                if (key != "tutorialPages")
                    j.find(key)->Fail("not a member of a tutorial (members: tutorialPages)");
            const DataValue pages = j.member("tutorialPages");
            if (!pages.isArray())
                pages.FailValue("must be a list of pages");
            if (pages.size() == 0)
                pages.Fail("the tutorial has no page");
            for (size_t i = 0; i < pages.size(); ++i)
                list.push_back(ReadPage(pages[i], textIds));
        },
        error);
    if (read)
        out = TutorialPreset(name, std::move(list));
    return read;
}

bool TutorialPresets::Load(std::string* error) {
    return LoadFrom(engine::Resources::dataDir(), error);
}

bool TutorialPresets::LoadFrom(const std::string& dataDir, std::string* error) {
    // Callers may pass a null `error`; the result is always false so that a check can report and
    // return in one statement.
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    const fs::path folder = fs::path(dataDir) / kFolder;
    const std::string shown = std::string("data/") + kFolder;
    std::vector<fs::path> files;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty range instead of an exception; the
    // load then ends at the missing-tutorial check below. The extension match is case-sensitive.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (!e.is_directory() && e.path().extension() == ".json")
            files.push_back(e.path());
    // Directory order is unspecified; sorting fixes the order of All and which of several bad
    // files is reported first.
    std::sort(files.begin(), files.end());
    const TextCheck textIds = LanguageFileCheck(dataDir);
    std::vector<std::shared_ptr<const TutorialPreset>> next;
    for (const fs::path& path : files) {
        // Only the last extension is removed: "a.b.json" gives "a.b", which ValidId refuses for
        // its dot.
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
        // Parse receives `error` directly, so its message is kept as it is and `fail` is not used.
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
    // Every failure returns before this line, which keeps the earlier list intact. Tutorials
    // already handed out by Find stay alive through their shared pointers.
    loaded_ = std::move(next);
    engine::Log::Info("Tutorials loaded: {}", loaded_.size());
    return true;
}

const std::vector<std::shared_ptr<const TutorialPreset>>& TutorialPresets::All() {
    return loaded_;
}

// Names match exactly, including case; an unknown name gives null, which the caller must check.
std::shared_ptr<const TutorialPreset> TutorialPresets::Find(const std::string& name) {
    for (const auto& p : loaded_)
        if (p->name() == name)
            return p;
    return nullptr;
}

}  // namespace game
