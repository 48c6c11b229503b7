#pragma once
// Keeps a camera's viewport on its node's rectangle: the preview camera draws the next piece
// into its frame on the play screen, wherever the layout puts the frame.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class PreviewFrame : public engine::Component {
  public:
    void Update() override;

    engine::Ref<engine::Camera> camera;
};

}  // namespace game
