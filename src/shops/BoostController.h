#pragma once
// The in-game boosts of a level scene. When the scene loads it builds the level's working copy of
// the boost catalogue and overlays the player's stored progress; at the start it shows one
// button per selected consumable with the units left; a press spends a unit and applies the
// boost to the running game (the bomb replaces the falling piece, the magnet lifts the top
// cubes), within the per-game limit of uses ("BoostCountInGame"). The field reads the bomb's
// radius from "BombUpdate" here, the session reads "MoneyMultiplier" and resets the use count.
//
// What is spent is stored at once as well as when the scene closes: a game killed in the
// background (its saved game already holds the blast) never gives a spent unit or use back.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "session/InGameBoosts.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostItem.h"
#include "ui/IconPainter.h"

namespace game {

class BlockController;
class Generator;
class IconImage;
class PlaneController;
class SceneRestorer;

class BoostController : public engine::Component, public InGameBoosts {
  public:
    // Makes the controller on `node` and `slots` boost buttons in a row under `panel` (the
    // session's boost panel), each pressing BtnBoost with its own index.
    static BoostController* Build(engine::Node* node, engine::Node* panel, int slots);

    // Takes its references, builds the working copy of the catalogue (from the loaded catalogue
    // when the scene set no assets), merges the stored progress and gives the field the bomb's
    // radius.
    void Load() override;
    // Reads the use count of this level's game, then shows the selected boosts.
    void Start() override;
    // The scene closes: stores the catalogue and the use count.
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Merges "BoostsSave" into boostItems when it exists.
    void LoadBoosts();
    // Stores boostItems as "BoostsSave".
    void SaveBoosts();
    // Stores UseBoostCountInGame under "UseBoostCountInGame" + the scene's name.
    void SaveUseCount();
    // Shows a slot per selected consumable, in catalogue order, with its icon and count.
    void ShowActiveBoosts();
    // The first index i with Relations[i] == k, or 0.
    std::int32_t SearchRelations(std::int32_t k) const;
    // The press of slot `numBtn`.
    void BtnBoost(int numBtn);
    // The effect of the boost on slot `BtnNum`, found by its name (BoostKinds).
    void EventBoost(int BtnNum);
    // The use count of this game goes back to 0 (restart, game over) and is stored.
    void ResetUseCount() override;
    // divider x level of "MoneyMultiplier".
    float MoneyMultiplierBonus() const override;

    // The level of the levelled boost `name`, or `fallback` when the catalogue lacks it.
    std::int32_t LevelOf(const char* name, std::int32_t fallback) const;

    // --- fields ---
    // Icons of the consumables: Icons[i] is the icon of the consumable at position Relations[i].
    std::vector<Icon> Icons;
    std::vector<std::int32_t> Relations;
    // The slots, in slot order: the button, its icon and its number.
    std::vector<engine::Ref<engine::Button>> BoostBtns;
    std::vector<engine::Ref<IconImage>> BoostBtnsImg;
    std::vector<engine::Ref<engine::Text>> BoostText;
    // For each shown slot, the catalogue position of its boost.
    std::vector<std::int32_t> BtnRealtion;
    BoostAssetList boostItemsSo;
    BoostItemList boostItems;
    engine::Ref<SceneRestorer> sceneRestorer;
    engine::Ref<Generator> generator;
    engine::Ref<PlaneController> planeController;
    engine::Ref<BlockController> blockController;
    // Boosts used in the current game of this level.
    std::int32_t UseBoostCountInGame = 0;

  private:
    std::string SceneName() const;
    void ShowSlot(size_t slot, bool shown);
    void StoreAll();
    // Whether the effect of `item` can be applied now: the next piece is an ordinary one and
    // the boost's own condition holds (BoostKinds).
    bool CanApplyNow(const BoostItem& item) const;

    bool loaded_ = false;
};

}  // namespace game
