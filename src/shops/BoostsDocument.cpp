/*
 * Turns a list of boosts into a JSON text and back, and keeps that text in the preferences. The
 * document is an object whose "$values" list has one entry per boost, each with a type tag naming
 * its class, its name and the few members that change in play. Read builds new items from the text
 * alone, while Merge lays the text over a list that already holds the catalogue's values. Neither
 * stops at a bad entry: what was wrong is gathered in `problems`, which LoadBoosts and LoadInto
 * log as one warning together with the stored text.
 */
#include "shops/BoostsDocument.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <optional>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/text/Json.h"
#include "platform/text/JsonNumbers.h"
#include "shops/BoostWithLevels.h"
#include "shops/BuyableBoostItem.h"

namespace game {
namespace {

using engine::Json;

// Joins the class name and the module name with a comma. ClassOf cuts at the first comma, so it
// gets back the name given here.
std::string Tag(std::string_view className) {
    return fmt::format("{}, {}", className, BoostsDocument::kModule);
}

// The class name of a type tag: the text before the first comma, trimmed.
std::string ClassOf(const std::string& tag) {
    // Without a comma, find gives npos and substr takes the whole text, so a bare class name is
    // accepted too.
    std::string name = tag.substr(0, tag.find(','));
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

// The values list of a document, or null with the reason in `why`.
std::optional<Json> Parse(std::string_view text, std::string& why) {
    std::optional<Json> j = engine::ParseJson(text, &why);
    if (!j)
        return std::nullopt;
    if (!j->is_object()) {
        why = "the document is not an object";
        return std::nullopt;
    }
    auto values = j->find("$values");
    if (values == j->end() || !values->is_array()) {
        why = "the document has no list \"$values\"";
        return std::nullopt;
    }
    const auto type = j->find("$type");
    // A wrong list tag leaves a reason in `why` but the values are still returned. Callers
    // therefore test the result for failure and report `why` separately.
    if (type == j->end() || !type->is_string() ||
        ClassOf(type->get<std::string>()) != "BoostItem[]")
        why = "the list's type tag is missing or not \"BoostItem[]\" (read anyway)";
    return std::move(*values);
}

// An empty item of the class `tag` names, or null.
std::shared_ptr<BoostItem> MakeOfClass(const std::string& className) {
    if (className == "BuyableBoostItem")
        return std::make_shared<BuyableBoostItem>();
    if (className == "BoostWithLevels")
        return std::make_shared<BoostWithLevels>();
    if (className == "BoostItem")
        return std::make_shared<BoostItem>();
    // An unknown class gives null instead of a plain BoostItem, so that Read can report the entry.
    return nullptr;
}

// Reads entry `e` (at position `i`) over `item`, which already holds the values to keep for
// members that cannot be read; problems name the position.
void ReadMembers(const Json& e, size_t i, BoostItem& item, std::vector<std::string>& problems) {
    // Records a member that could not be read and leaves the item as it was, so one bad member
    // does not cost the entry its others.
    auto note = [&](const char* member, const Json& v, const char* what) {
        problems.push_back(fmt::format("entry {}: \"{}\" = {} {}; kept {}", i, member,
                                       engine::DumpJson(v), what, "the catalogue's value"));
    };
    if (auto it = e.find("uniqName"); it != e.end()) {
        if (it->is_string())
            item.uniqName = it->get<std::string>();
        else
            note("uniqName", *it, "is not a text");
    }
    if (auto* c = dynamic_cast<BuyableBoostItem*>(&item)) {
        if (auto it = e.find("count"); it != e.end()) {
            // The last argument is the lowest number accepted: a count of -1 is reported and the
            // item's own count stays.
            if (auto n = engine::JsonInt32(*it, nullptr, 0))
                c->count = *n;
            else
                note("count", *it, "is not a whole number from 0 to 2147483647");
        }
        if (auto it = e.find("isSelected"); it != e.end()) {
            if (it->is_boolean())
                c->isSelected = it->get<bool>();
            else
                note("isSelected", *it, "is not true or false");
        }
    } else if (auto* l = dynamic_cast<BoostWithLevels*>(&item)) {
        if (auto it = e.find("currentLevel"); it != e.end()) {
            // Only the lower bound is checked here. The highest level depends on boostLevels,
            // which is not stored and is empty in the new items Read makes, so Merge applies that
            // limit.
            if (auto n = engine::JsonInt32(*it, nullptr, 0))
                l->currentLevel = *n;
            else
                note("currentLevel", *it, "is not a whole number from 0 to 2147483647");
        }
    }
}

// The class an entry's type tag names ("" when it has none).
std::string EntryClass(const Json& e) {
    // An entry that is not an object counts as having no class. Read and Merge both turn such an
    // entry away before ReadMembers would look into it.
    if (!e.is_object())
        return {};
    auto t = e.find("$type");
    return t != e.end() && t->is_string() ? ClassOf(t->get<std::string>()) : std::string();
}

std::string EntryName(const Json& e) {
    if (!e.is_object())
        return {};
    auto n = e.find("uniqName");
    return n != e.end() && n->is_string() ? n->get<std::string>() : std::string();
}

}  // namespace

std::string BoostsDocument::Write(const BoostItemList& items) {
    Json values = Json::array();
    for (const auto& item : items) {
        Json e = Json::object();
        if (!item) {
            // Keeps the positions of the entries after it.
            e["$type"] = Tag("BoostItem");
            // Read gives this entry back as a plain BoostItem with an empty name, not as null.
            e["uniqName"] = "";
            values.push_back(std::move(e));
            continue;
        }
        e["$type"] = Tag(item->TypeName());
        if (const auto* c = dynamic_cast<const BuyableBoostItem*>(item.get())) {
            // Price, level entries and the other shop values are left out. They come from the
            // boost's asset, so a change to them there reaches players who already have a stored
            // document.
            e["count"] = c->count;
            e["isSelected"] = c->isSelected;
        } else if (const auto* l = dynamic_cast<const BoostWithLevels*>(item.get())) {
            e["currentLevel"] = l->currentLevel;
        }
        e["uniqName"] = item->uniqName;
        values.push_back(std::move(e));
    }
    Json root = Json::object();
    root["$type"] = Tag("BoostItem[]");
    root["$values"] = std::move(values);
    return engine::DumpJson(root);
}

BoostItemList BoostsDocument::Read(std::string_view text, std::vector<std::string>& problems) {
    std::string why;
    std::optional<Json> values = Parse(text, why);
    if (!values) {
        problems.push_back("not a boost document: " + why);
        return {};
    }
    if (!why.empty())
        problems.push_back(why);
    BoostItemList out;
    for (size_t i = 0; i < values->size(); ++i) {
        const Json& e = (*values)[i];
        std::shared_ptr<BoostItem> item = MakeOfClass(EntryClass(e));
        if (!item)
            problems.push_back(fmt::format("entry {}: no boost class in its type tag; ignored", i));
        else
            ReadMembers(e, i, *item, problems);
        // A null is pushed for an entry that could not be read, so out[i] still belongs to entry
        // i. Users of the list must expect nulls.
        out.push_back(std::move(item));
    }
    return out;
}

// Works in three passes: entries whose name fits their position, then the remaining entries by
// name, then the copying of values. Returns false only when the text is no boost document, and
// `working` is then unchanged; a problem with a single entry still gives true.
bool BoostsDocument::Merge(BoostItemList& working, std::string_view text,
                           std::vector<std::string>& problems) {
    std::string why;
    std::optional<Json> values = Parse(text, why);
    if (!values) {
        problems.push_back("not a boost document (" + why +
                           "); every boost keeps the "
                           "catalogue's values");
        return false;
    }
    if (!why.empty())
        problems.push_back(why);

    // Where each stored entry goes: its own position when the names agree (the normal case),
    // else the catalogue's boost of its name, once its own entry has not claimed it.
    const size_t n = values->size();
    std::vector<std::optional<size_t>> target(n);
    std::vector<bool> claimed(working.size(), false);
    // Stops at the shorter of the two lists. Stored entries beyond the catalogue's end are left to
    // the search by name, and an entry without a name is taken by its position.
    for (size_t i = 0; i < n && i < working.size(); ++i) {
        const std::string name = EntryName((*values)[i]);
        if (working[i] && (name.empty() || name == working[i]->uniqName)) {
            target[i] = i;
            claimed[i] = true;
        }
    }
    // Runs after all matching positions are claimed. With a catalogue of A, B and stored entries
    // B, B, the second entry has already claimed position 1, so the first is reported as a repeat
    // and ignored. In a single pass the misplaced entry would have won.
    for (size_t i = 0; i < n; ++i) {
        if (target[i])
            continue;
        const std::string name = EntryName((*values)[i]);
        size_t p = 0;
        // Ends at working.size() when no boost has the name; null positions are stepped over.
        while (p < working.size() && !(working[p] && working[p]->uniqName == name))
            ++p;
        if (!name.empty() && p < working.size() && !claimed[p]) {
            problems.push_back(fmt::format(
                "entry {} (\"{}\") belongs to catalogue position {}; merged there", i, name, p));
            target[i] = p;
            claimed[p] = true;
        } else {
            problems.push_back(fmt::format("entry {} (\"{}\") {}; ignored", i, name,
                                           name.empty() || p >= working.size()
                                               ? "names no boost of the catalogue"
                                               : "repeats a boost already merged"));
        }
    }

    for (size_t i = 0; i < n; ++i) {
        if (!target[i])
            continue;
        // Safe to dereference: both passes above set a target only where the working item is not
        // null.
        BoostItem& into = *working[*target[i]];
        const Json& e = (*values)[i];
        const std::string className = EntryClass(e);
        // A count means nothing to a levelled boost, nor a level to a consumable, so an entry of
        // another class is not merged even when its name fits.
        if (className != into.TypeName()) {
            problems.push_back(fmt::format(
                "entry {}: {} where the catalogue has a {} (\"{}\"); it keeps the catalogue's "
                "values",
                i, className.empty() ? "no type tag" : "type \"" + className + "\"",
                into.TypeName(), into.uniqName));
            continue;
        }
        // A copy of the working item: members that cannot be read keep its values.
        std::shared_ptr<BoostItem> stored = into.Clone();
        ReadMembers(e, i, *stored, problems);
        stored->uniqName = into.uniqName;  // merged by name or position: the name stays
        if (auto* l = dynamic_cast<BoostWithLevels*>(stored.get())) {
            const auto* asset = dynamic_cast<const BoostWithLevels*>(&into);
            // With five level entries, a stored level 8 is read as 5.
            if (l->currentLevel > l->MaxLevel()) {
                problems.push_back(
                    fmt::format("entry {}: level {} of \"{}\" is above its "
                                "highest, {}; read as {}",
                                i, l->currentLevel, l->uniqName, l->MaxLevel(), l->MaxLevel()));
                l->currentLevel = l->MaxLevel();
            }
            // `into` is not written until the end of this pass, so it still has its level from
            // before the merge, and that level is the floor: with 1 there, a stored 0 becomes 1.
            // Merging again over a list already in use therefore cannot lower a level.
            if (asset && l->currentLevel < asset->currentLevel) {
                problems.push_back(fmt::format(
                    "entry {}: level {} of \"{}\" is below the "
                    "level every player has, {}; read as {}",
                    i, l->currentLevel, l->uniqName, asset->currentLevel, asset->currentLevel));
                l->currentLevel = asset->currentLevel;
            }
        }
        // Copies into the existing object and does not replace the pointer, so whoever shares the
        // item, such as a shop panel, sees the merged values.
        into.CopyOnlySerialized(*stored);
    }
    return true;
}

// Builds the items without the catalogue. Levelled boosts come back with a level but no level
// entries, and the level is not held to a highest one. The list is empty when there is no stored
// text.
BoostItemList BoostsDocument::LoadBoosts() {
    const std::optional<std::string> text = PrefKeys::BoostsSave.Stored();
    if (!text)
        return {};
    std::vector<std::string> problems;
    BoostItemList items = Read(*text, problems);
    if (!problems.empty())
        engine::Log::Warning("BoostsSave: {}; stored text: {}", fmt::join(problems, "; "), *text);
    return items;
}

bool BoostsDocument::SaveBoosts(const BoostItemList& items) {
    return PrefKeys::BoostsSave.Set(Write(items));
}

// False means that nothing is stored, and the shop's Start then saves the catalogue. A stored
// value that cannot be read still gives true, so it does not set off that first save.
bool BoostsDocument::LoadInto(BoostItemList& working) {
    if (!PrefKeys::BoostsSave.Has())
        return false;
    // The key exists at this point, so an empty result means that its value is not a text.
    const std::optional<std::string> text = PrefKeys::BoostsSave.Stored();
    std::vector<std::string> problems;
    if (!text)
        problems.push_back("not a text; every boost keeps the catalogue's values");
    else
        Merge(working, *text, problems);
    if (!problems.empty())
        engine::Log::Warning("BoostsSave: {}; stored text: {}", fmt::join(problems, "; "),
                             text ? *text : std::string("(not a text)"));
    return true;
}

// Returns the first match in list order and skips null positions. The list keeps ownership, so the
// pointer is good only while something still holds that item.
BoostItem* BoostsDocument::GetBoostItemByName(const BoostItemList& items, std::string_view name) {
    for (const auto& item : items)
        if (item && item->uniqName == name)
            return item.get();
    return nullptr;
}

}  // namespace game
