#pragma once
// On the camera rig's node that moves up and down: after each landing or explosion it glides the
// rig to a height that follows the stack. `roll`, a node below it, turns the camera around the
// well's vertical axis (driven by the falling-piece controller).

#include <cstdint>

#include "core/BlockGrid.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace game {

class PlaneController;

class MainCamera : public engine::Component {
  public:
    void Load() override;
    // Follows the field's landings.
    void Start() override;

    void ChangeCameraHeight(PlaneController* sender, BlockGrid& Matr);
    // The highest layer above layer 0 that holds a cube, else 0 (layer 0 is never examined).
    static std::int32_t FindHeight(const BlockGrid& Matr);
    // A glide of the rig to `newYPos` over `time` seconds, one step per frame (also while paused).
    engine::Sequence MoveToHeight(float newYPos, float time);

    // The scene's main camera: the camera on the rig's node or below it, else the first camera
    // of the scene.
    static engine::Camera* FindMainCamera();

    engine::Ref<engine::Node> roll;
    float startCameraHeight = 0.0f;
};

}  // namespace game
