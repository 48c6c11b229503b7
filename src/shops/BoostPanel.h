#pragma once
// One boost's panel in the boost shop: its icon, name and description, its number (units owned,
// or the current value), the level pips of a levelled boost, and the buy button: what it buys
// ("Buy", "Level 3") with the value that brings, and its price by a coin. A boost whose value is a
// factor (the coin multiplier) shows that value on its icon. The panel keeps a working copy of
// its boost, made from the boost's asset when the panel loads.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class BoostItem;
class BoostItemSO;
class IconImage;

class BoostPanel : public engine::Component {
  public:
    engine::Ref<IconImage> Icon;
    // The value on the icon of a boost whose value is a factor ("×1.4"); unset for the others.
    engine::Ref<engine::Text> IconValue;
    // The buy button's caption: what a tap buys ("Buy", "Level 3"), or why nothing
    // ("Max level"); the value the next level brings; the price, by a coin.
    engine::Ref<engine::Text> BtnText;
    engine::Ref<engine::Text> BtnValue;
    engine::Ref<engine::Node> PriceRow;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Text> NumText;
    engine::Ref<engine::Node> Counter;  // decoration around the number
    engine::Ref<engine::Image> BtnImg;
    // The panel's background, coloured by the boost's state.
    engine::Ref<engine::Image> Background;
    // The row of level pips (levelled boosts); its first child is the pip template.
    engine::Ref<engine::Node> LevelPanel;
    // Shown while a consumable is selected for play.
    engine::Ref<engine::Node> SelectedMark;
    // Under a consumable's description: what a tap on the panel does.
    engine::Ref<engine::Text> Hint;
    std::shared_ptr<const BoostItemSO> boostItem;
    std::shared_ptr<BoostItem> item;

    // item = the Clone of the asset's boost (none for an asset that holds none).
    void Load() override;
};

}  // namespace game
