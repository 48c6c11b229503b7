#include "shops/BoostCatalogue.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/text/Json.h"
#include "platform/text/JsonNumbers.h"
#include "platform/text/TextFile.h"
#include "shops/BoostKinds.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevelsSO.h"
#include "shops/BuyableBoostItemSO.h"
#include "ui/IconPainter.h"

namespace game {
namespace {

using Json = nlohmann::json;
using Names = BoostNameConstants;

struct CatalogueError {
    std::string message;
};

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& entry, const std::string& reason) const {
        throw CatalogueError{entry.empty() ? fmt::format("{}: {}", file_, reason)
                                           : fmt::format("{}: {}: {}", file_, entry, reason)};
    }
    [[noreturn]] void FailValue(const std::string& entry, const Json& value,
                                const std::string& reason) const {
        throw CatalogueError{fmt::format("{}: {} = {}, {}", file_, entry, value.dump(), reason)};
    }

    const Json* Find(const Json& o, const char* key) const {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }
    const Json& Required(const Json& o, const char* key, const std::string& entry) const {
        const Json* v = Find(o, key);
        if (!v)
            Fail(entry + "." + key, "missing");
        return *v;
    }
    std::int32_t Int(const Json& v, const std::string& entry, std::int32_t min,
                     std::int32_t max) const {
        std::string why;
        std::optional<std::int32_t> i = engine::JsonInt32(v, &why, min, max);
        if (!i)
            FailValue(entry, v, why);
        return *i;
    }
    float Float(const Json& o, const char* key, const std::string& entry, float fallback) const {
        const Json* v = Find(o, key);
        if (!v)
            return fallback;
        std::string why;
        std::optional<float> f = engine::JsonFloat(*v, &why);
        if (!f)
            FailValue(entry + "." + key, *v, why);
        return *f;
    }
    std::string String(const Json& o, const char* key, const std::string& entry,
                       const std::string* fallback) const {
        const Json* v = fallback ? Find(o, key) : &Required(o, key, entry);
        if (!v)
            return *fallback;
        if (!v->is_string())
            FailValue(entry + "." + key, *v, "must be a text");
        return v->get<std::string>();
    }
    bool Bool(const Json& o, const char* key, const std::string& entry, bool fallback) const {
        const Json* v = Find(o, key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            FailValue(entry + "." + key, *v, "must be true or false");
        return v->get<bool>();
    }

  private:
    std::string file_;
};

std::string KnownNames() {
    std::string out;
    for (const BoostKinds::Kind& k : BoostKinds::All())
        out += fmt::format("{}\"{}\"", out.empty() ? "" : ", ", k.name);
    return out;
}

std::shared_ptr<const BoostItemSO> ReadBoost(const Reader& r, const Json& o,
                                             const std::string& entry) {
    if (!o.is_object())
        r.FailValue(entry, o, "must be an object");
    const std::string name = r.String(o, "uniqName", entry, nullptr);
    const BoostKinds::Kind* kind = BoostKinds::Find(name);
    if (!kind)
        r.FailValue(entry + ".uniqName", o["uniqName"],
                    "not a boost the game knows (known: " + KnownNames() + ")");
    const std::string kindText = r.String(o, "kind", entry, nullptr);
    if (kindText != "consumable" && kindText != "levelled")
        r.FailValue(entry + ".kind", o["kind"], "must be \"consumable\" or \"levelled\"");
    if ((kindText == "levelled") != kind->levelled)
        r.FailValue(
            entry + ".kind", o["kind"],
            fmt::format("\"{}\" is a {} boost", name, kind->levelled ? "levelled" : "consumable"));
    const std::string icon = r.String(o, "icon", entry, nullptr);
    if (IconPainter::FromName(icon.c_str()) == Icon::None)
        r.FailValue(entry + ".icon", o["icon"],
                    "must name one of the game's icons, such as \"Bomb\"");
    const bool enabled = r.Bool(o, "isEnabled", entry, true);

    if (!kind->levelled) {
        auto asset = std::make_shared<BuyableBoostItemSO>();
        asset->icon = icon;
        BuyableBoostItem& item = asset->boostItem;
        item.uniqName = name;
        item.isEnabled = enabled;
        item.price = r.Int(r.Required(o, "price", entry), entry + ".price", 1, 1000000000);
        for (const char* levelledOnly : {"levels", "currentLevel", "divider"})
            if (r.Find(o, levelledOnly))
                r.Fail(entry + "." + levelledOnly, "only levelled boosts have levels");
        return asset;
    }

    auto asset = std::make_shared<BoostWithLevelsSO>();
    asset->icon = icon;
    BoostWithLevels& item = asset->boostWithLevels;
    item.uniqName = name;
    item.isEnabled = enabled;
    if (r.Find(o, "price"))
        r.Fail(entry + ".price", "a levelled boost has a price per level: use \"levels\"");
    const Json& levels = r.Required(o, "levels", entry);
    if (!levels.is_array())
        r.FailValue(entry + ".levels", levels, "must be a list of level prices");
    for (size_t i = 0; i < levels.size(); ++i)
        item.boostLevels.push_back(
            {r.Int(levels[i], fmt::format("{}.levels[{}]", entry, i), 0, 1000000000)});
    // A level the player starts with: a bomb of radius 0 or a magnet of strength 0 would do
    // nothing, so the authored catalogue may give the first level away.
    if (const Json* start = r.Find(o, "currentLevel"))
        item.currentLevel = r.Int(*start, entry + ".currentLevel", 0, item.MaxLevel());
    item.offsetValue = r.Float(o, "offsetValue", entry, 0.0f);
    item.divider = r.Float(o, "divider", entry, 1.0f);
    const std::string none;
    item.symbolBeforNumber = r.String(o, "symbolBeforNumber", entry, &none);
    if (name == Names::BoostsTypeInGame && item.MaxLevel() > BoostCatalogue::kMaxSlots)
        r.Fail(entry + ".levels",
               fmt::format("{} levels, but the play screen has room for {} boost buttons",
                           item.MaxLevel(), BoostCatalogue::kMaxSlots));
    if (name == Names::MoneyMultiplier && item.divider < 0.0f)
        r.FailValue(entry + ".divider", o["divider"],
                    "must not be negative: a level bought must not lower the earnings");
    return asset;
}

BoostAssetList& store() {
    static BoostAssetList assets;
    return assets;
}

}  // namespace

bool BoostCatalogue::Parse(const std::string& text, const std::string& file, BoostAssetList& out,
                           std::string* error) {
    const Reader r(file);
    try {
        std::string why;
        std::optional<Json> parsed = engine::ParseJsonAs<Json>(text, &why);
        if (!parsed)
            r.Fail("", "not valid JSON: " + why);
        const Json& j = *parsed;
        if (!j.is_object())
            r.Fail("", "the file must hold one JSON object with the list \"boosts\"");
        const Json* list = r.Find(j, "boosts");
        if (!list)
            r.Fail("boosts", "missing");
        if (!list->is_array() || list->empty())
            r.FailValue("boosts", *list, "must be a list of the boosts, in catalogue order");
        BoostAssetList assets;
        std::set<std::string> seen;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string entry = fmt::format("boosts[{}]", i);
            auto asset = ReadBoost(r, (*list)[i], entry);
            const std::string name = asset->CloneItem()->uniqName;
            if (!seen.insert(name).second)
                r.Fail(entry + ".uniqName",
                       fmt::format("\"{}\" is in the catalogue twice; every boost once", name));
            assets.push_back(std::move(asset));
        }
        for (const BoostKinds::Kind& k : BoostKinds::All())
            if (k.levelled && !seen.count(k.name))
                r.Fail("boosts", fmt::format("the levelled boost \"{}\" is missing; the game "
                                             "looks it up by name",
                                             k.name));
        out = std::move(assets);
        return true;
    } catch (const CatalogueError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

bool BoostCatalogue::Load(std::string* error) {
    return LoadFrom(engine::Resources::dataDir(), error);
}

bool BoostCatalogue::LoadFrom(const std::string& dataDir, std::string* error) {
    const std::string shown = "data/boosts.json";
    std::string text, why;
    if (!engine::ReadTextFile(std::filesystem::path(dataDir) / "boosts.json", text, &why)) {
        if (error)
            *error = shown + ": " + why + "; the game needs its boost catalogue";
        return false;
    }
    BoostAssetList assets;
    if (!Parse(text, shown, assets, error))
        return false;
    store() = std::move(assets);
    loaded_ = true;
    engine::Log::Info("Boost catalogue loaded: {} boosts", store().size());
    return true;
}

bool BoostCatalogue::EnsureLoaded() {
    if (loaded_)
        return true;
    std::string error;
    if (!Load(&error))
        engine::Log::Error("Boost catalogue not loaded: {}", error);
    return loaded_;
}

const BoostAssetList& BoostCatalogue::Assets() {
    return store();
}

void BoostCatalogue::SetAssets(BoostAssetList assets) {
    store() = std::move(assets);
    loaded_ = true;
}

BoostItemList BoostCatalogue::MakeWorkingCopy(const BoostAssetList& assets) {
    BoostItemList items;
    items.reserve(assets.size());
    for (const auto& asset : assets)
        items.push_back(asset ? asset->CloneItem() : nullptr);
    return items;
}

int BoostCatalogue::SlotCount(const BoostAssetList& assets) {
    int most = 1;
    for (const auto& asset : assets)
        if (const auto* levelled = dynamic_cast<const BoostWithLevelsSO*>(asset.get()))
            if (levelled->boostWithLevels.uniqName == Names::BoostsTypeInGame)
                most = std::max(most, levelled->boostWithLevels.MaxLevel());
    return most;
}

}  // namespace game
