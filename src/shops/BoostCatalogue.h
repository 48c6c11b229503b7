#pragma once
// The boost catalogue: the fixed, ordered list of boost assets, authored in data/boosts.json and
// read once at start-up. Both places that work with boosts (the boost shop and a level's in-game
// boost controller) build their working copy from it, in this order; the player's stored
// document (BoostsDocument) is merged back by that order, so it is a contract with stored data:
// add boosts at the end and never reorder.
//
// The file is checked when it loads and a bad one stops start-up with the file, the entry and
// the reason ("data/boosts.json: boosts[1].kind = "consumable", "BombUpdate" is a levelled
// boost"). What the game relies on is checked: every name one of the table of boosts the game
// knows (BoostKinds) and of its kind there, every levelled boost of the table present (the game
// looks them up by name), each name once, prices and levels in range. Effects in play are found
// by name, so a boost may stand anywhere in the list.

#include <memory>
#include <string>
#include <vector>

#include "shops/BoostItem.h"
#include "shops/BoostItemSO.h"

namespace game {

using BoostAssetList = std::vector<std::shared_ptr<const BoostItemSO>>;

class BoostCatalogue {
  public:
    // The most boost buttons the play screen has room for; "BoostsTypeInGame" may not allow
    // more kinds in play than this.
    static constexpr int kMaxSlots = 4;

    // Reads and checks data/boosts.json below `dataDir` (default: the resource data folder). On
    // failure the loaded catalogue is kept and `error` names file, entry and reason.
    static bool Load(std::string* error);
    static bool LoadFrom(const std::string& dataDir, std::string* error);
    // Loads the catalogue unless that has happened; a failure goes to the error log.
    static bool EnsureLoaded();
    static bool loaded() { return loaded_; }
    // Parses one file's text; `file` is the name used in messages.
    static bool Parse(const std::string& text, const std::string& file, BoostAssetList& out,
                      std::string* error);

    // The loaded catalogue in catalogue order (empty before a load).
    static const BoostAssetList& Assets();
    // Replaces the loaded catalogue (tests).
    static void SetAssets(BoostAssetList assets);

    // A working copy of `assets`: the Clone of each asset's item; null where an asset holds
    // none.
    static BoostItemList MakeWorkingCopy(const BoostAssetList& assets);
    static BoostItemList MakeWorkingCopy() { return MakeWorkingCopy(Assets()); }

    // How many boost buttons a level needs: max(1, the highest level of "BoostsTypeInGame").
    static int SlotCount(const BoostAssetList& assets);

  private:
    static inline bool loaded_ = false;
};

}  // namespace game
