#pragma once
// On a landing-shadow mark: a thin line up from the mark to the falling piece's lowest cube in
// the mark's column, so that each cube is tied to where it comes down, whatever the view. It
// shortens as the piece falls and is not drawn when no cube of the piece stands over the mark.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class PlaneController;

class DropLine : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    // The field whose falling piece the line reaches up to (from the registry when unset).
    engine::Ref<PlaneController> plane;
    engine::Ref<engine::LineRenderer> line;
    // Of the mark's colour.
    float alpha = 0.75f;
};

}  // namespace game
