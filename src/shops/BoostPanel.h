#pragma once
// One boost's panel in the boost shop: its icon, name and description, its number (units owned,
// or the current value), the level pips of a levelled boost, and the buy button. The panel keeps
// a working copy of its boost, made from the boost's asset when the panel loads.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class BoostItem;
class BoostItemSO;
class IconImage;

class BoostPanel : public engine::Component {
  public:
    engine::Ref<IconImage> Icon;
    engine::Ref<engine::Text> BtnText;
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
