#pragma once
// Draws the level pips of a levelled boost's panel: one pip per level, filled for the levels

#include "platform/engine/EngineFwd.h"
// bought, an outline for the rest.

namespace game {

class BoostWithLevels;

class BoostLevelController {
  public:
    // Builds the row: its first pip is the template and pip 0; one copy is appended for each
    // further level, so the row holds max(1, levels) pips, drawn for the boost's level.
    static void Init(engine::Node* levelPanel, const BoostWithLevels& boost);
    static void SetSymbolFillness(engine::Image* pip, bool filled);
    // Redraws every pip of the row: pip i filled when i < level.
    static void SetItemLevel(engine::Node* levelPanel, int level);

    // Distance between the left edges of two pips, in canvas units.
    static constexpr float kPipStep = 58.0f;
};

}  // namespace game
