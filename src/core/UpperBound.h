#pragma once
// The danger line: a flat frame around the well's opening, shown after a landing or explosion
// while any cube stands in the three highest layers.

#include "core/BlockGrid.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class LevelSetting;
class PlaneController;

class UpperBound : public engine::Component {
  public:
    // Takes the grid, follows the field's landings, and frames the top of the well.
    void Start() override;
    void CheckShowUpperBound(PlaneController* sender, BlockGrid& args);

    // The line's picture, a child node shown and hidden as a whole.
    engine::Ref<engine::Node> DeadLine;
    bool DeadDist = false;
    const BlockGrid* Matr = nullptr;
    engine::Ref<LevelSetting> levelSetting;
};

}  // namespace game
