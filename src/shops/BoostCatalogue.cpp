/*
 * Turns the text of the boost list into shared, const assets and keeps the accepted list in one
 * store for the whole program. EnsureLoaded leads through Load and LoadFrom to Parse, which has
 * ReadBoost build each entry and then checks the list as a whole. A failed read changes neither
 * the store nor the loaded flag, so an earlier catalogue stays in use. MakeWorkingCopy clones the
 * assets position for position, for callers that need items they can change.
 */
#include "shops/BoostCatalogue.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <set>

#include "core/DataReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/text/TextFile.h"
#include "shops/BoostKinds.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevelsSO.h"
#include "shops/BuyableBoostItemSO.h"
#include "ui/IconPainter.h"

namespace game {
namespace {

using Names = BoostNameConstants;

std::string KnownNames() {
    std::string out;
    for (const BoostKinds::Kind& k : BoostKinds::All())
        out += fmt::format("{}\"{}\"", out.empty() ? "" : ", ", k.name);
    return out;
}

std::shared_ptr<const BoostItemSO> ReadBoost(const DataValue& o) {
    if (!o.isObject())
        o.FailValue("must be an object");
    const DataValue uniqName = o.member("uniqName");
    const std::string name = uniqName.String();
    // The code below dereferences kind, so it relies on FailValue not returning; the other checks
    // in this function also count on a failure leaving it at once.
    const BoostKinds::Kind* kind = BoostKinds::Find(name);
    if (!kind)
        uniqName.FailValue("not a boost the game knows (known: " + KnownNames() + ")");
    const DataValue kindValue = o.member("kind");
    const std::string kindText = kindValue.String();
    if (kindText != "consumable" && kindText != "levelled")
        kindValue.FailValue("must be \"consumable\" or \"levelled\"");
    // The kind in the file repeats what the table says and has to agree with it: "Magnet" with
    // "levelled" compares true with false and fails.
    if ((kindText == "levelled") != kind->levelled)
        kindValue.FailValue(
            fmt::format("\"{}\" is a {} boost", name, kind->levelled ? "levelled" : "consumable"));
    const DataValue iconValue = o.member("icon");
    const std::string icon = iconValue.String();
    // Checked here because the asset keeps only the text; the level's controller turns it into an
    // icon later, without a further check.
    if (IconPainter::FromName(icon.c_str()) == Icon::None)
        iconValue.FailValue("must name one of the game's icons, such as \"Bomb\"");
    const bool enabled = o.Bool("isEnabled", true);

    if (!kind->levelled) {
        auto asset = std::make_shared<BuyableBoostItemSO>();
        asset->icon = icon;
        BuyableBoostItem& item = asset->boostItem;
        item.uniqName = name;
        item.isEnabled = enabled;
        item.price = o.member("price").Int(1, 1000000000);
        for (const char* levelledOnly : {"levels", "currentLevel", "divider"})
            if (const std::optional<DataValue> v = o.find(levelledOnly))
                v->Fail("only levelled boosts have levels");
        return asset;
    }

    auto asset = std::make_shared<BoostWithLevelsSO>();
    asset->icon = icon;
    BoostWithLevels& item = asset->boostWithLevels;
    item.uniqName = name;
    item.isEnabled = enabled;
    if (const std::optional<DataValue> price = o.find("price"))
        price->Fail("a levelled boost has a price per level: use \"levels\"");
    const DataValue levels = o.member("levels");
    if (!levels.isArray())
        levels.FailValue("must be a list of level prices");
    // A level may cost 0, while a consumable costs at least 1. The list must be filled before
    // MaxLevel() serves as the upper bound of currentLevel.
    for (size_t i = 0; i < levels.size(); ++i)
        item.boostLevels.push_back({levels[i].Int(0, 1000000000)});
    // A level the player starts with: a bomb of radius 0 or a magnet of strength 0 would do
    // nothing, so the authored catalogue may give the first level away.
    if (const std::optional<DataValue> start = o.find("currentLevel"))
        item.currentLevel = start->Int(0, item.MaxLevel());
    item.offsetValue = o.Float("offsetValue", 0.0f);
    item.divider = o.Float("divider", 1.0f);
    item.symbolBeforNumber = o.String("symbolBeforNumber", "");
    // The limit applies to the highest level, not the starting one, because SlotCount takes the
    // number of buttons from it: a highest level of 4 passes, 5 fails.
    if (name == Names::BoostsTypeInGame && item.MaxLevel() > BoostCatalogue::kMaxSlots)
        levels.Fail(fmt::format("{} levels, but the play screen has room for {} boost buttons",
                                item.MaxLevel(), BoostCatalogue::kMaxSlots));
    // The bonus is divider x level, so -0.5 at level 2 would take 1.0 away. The default is 1.0, so
    // a negative value means the key is present and member("divider") can point at it.
    if (name == Names::MoneyMultiplier && item.divider < 0.0f)
        o.member("divider").FailValue(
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
    // Filled aside and moved to out only on success; a failure in the middle of the list leaves
    // the caller's list as it was.
    BoostAssetList assets;
    const bool read = DataReader::Read(
        text, file,
        [&](const DataValue& j) {
            if (!j.isObject())
                j.Fail("the file must hold one JSON object with the list \"boosts\"");
            const DataValue list = j.member("boosts");
            if (!list.isArray() || list.size() == 0)
                list.FailValue("must be a list of the boosts, in catalogue order");
            // Serves two checks: duplicates while reading, and afterwards the levelled boosts that
            // did not turn up. A consumable may be left out.
            std::set<std::string> seen;
            for (size_t i = 0; i < list.size(); ++i) {
                auto asset = ReadBoost(list[i]);
                // The base asset gives access to its item only through a clone, so one is made
                // just to read the name.
                const std::string name = asset->CloneItem()->uniqName;
                if (!seen.insert(name).second)
                    list[i]
                        .member("uniqName")
                        .Fail(fmt::format("\"{}\" is in the catalogue twice; every boost once",
                                          name));
                assets.push_back(std::move(asset));
            }
            for (const BoostKinds::Kind& k : BoostKinds::All())
                if (k.levelled && !seen.count(k.name))
                    list.Fail(
                        fmt::format("the levelled boost \"{}\" is missing; the game looks it "
                                    "up by name",
                                    k.name));
        },
        error);
    if (read)
        out = std::move(assets);
    return read;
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
    // A failed load leaves the flag false, so the next call reads the file again.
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

// Sets the flag even for an empty list, which keeps EnsureLoaded from reading the file over it.
void BoostCatalogue::SetAssets(BoostAssetList assets) {
    store() = std::move(assets);
    loaded_ = true;
}

BoostItemList BoostCatalogue::MakeWorkingCopy(const BoostAssetList& assets) {
    BoostItemList items;
    items.reserve(assets.size());
    // Null entries are kept, not skipped: stored progress and the button relations go by position,
    // and a gap closed here would shift the later boosts.
    for (const auto& asset : assets)
        items.push_back(asset ? asset->CloneItem() : nullptr);
    return items;
}

int BoostCatalogue::SlotCount(const BoostAssetList& assets) {
    // Uses the asset's highest level, not the player's current one, so the result does not depend
    // on what has been bought. Null assets and consumables fail the cast and are passed over.
    int most = 1;
    for (const auto& asset : assets)
        if (const auto* levelled = dynamic_cast<const BoostWithLevelsSO*>(asset.get()))
            if (levelled->boostWithLevels.uniqName == Names::BoostsTypeInGame)
                most = std::max(most, levelled->boostWithLevels.MaxLevel());
    return most;
}

}  // namespace game
