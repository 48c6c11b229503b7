#pragma once
// Frames a camera so that what it must show (the corners of a box around it: the well from its
// floor to where new pieces appear, a shop's globe or chest) fills the part of the screen the
// widgets leave free for it, as large as fits, at every screen shape and in either arrangement.
// That part is one or more area widgets (engine::KeepClear) and may be their union: on the play
// screen, a column between the camera turns and, above those, the whole width. The camera stays
// where it is: only its field of view and the shift of its lens change, so the view the player's
// moves follow stays the same and the picture just takes the room the screen has.
//
// The framing changes only when the screen or the areas do.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTypes.h"

namespace game {

class ViewFraming : public engine::Component {
  public:
    // Each frame, as the screen may have been resized or turned.
    void Update() override;

    struct Lens {
        float fieldOfView = 60.0f;  // vertical, degrees
        glm::vec2 shift{0.0f};      // as engine::Camera::lensShift
    };
    // The lens of a camera whose eye is at `position` with `rotation` (in the space of
    // `corners`) that shows the corners as large as fits inside the union of `areas` (pixels,
    // origin bottom left) of a `screen`, `padding` times their size: their outline lies in the
    // areas and clear of what the areas leave out of the box around them all. Of the places
    // where it fits, the one nearest the middle of that box. The field of view stays within
    // [kMinFov, kMaxFov].
    static Lens Frame(glm::vec3 position, glm::quat rotation, const std::vector<glm::vec3>& corners,
                      const std::vector<engine::UiRect>& areas, glm::vec2 screen,
                      float padding = 1.0f);
    static Lens Frame(glm::vec3 position, glm::quat rotation, const std::vector<glm::vec3>& corners,
                      const engine::UiRect& area, glm::vec2 screen, float padding = 1.0f) {
        return Frame(position, rotation, corners, std::vector<engine::UiRect>{area}, screen,
                     padding);
    }
    static constexpr float kMinFov = 20.0f, kMaxFov = 120.0f;

    engine::Ref<engine::Camera> camera;
    // The widgets of the free area; what the camera shows goes into their union.
    std::vector<engine::Ref<engine::Node>> areas;
    // What must show: corners in the space of the camera's parent node (so that the framing
    // holds while the parent moves or turns, as the level camera's rig does).
    std::vector<glm::vec3> corners;
    // Room around the box inside the area, as a factor of its size.
    float padding = 1.04f;

  private:
    std::vector<engine::UiRect> framedAreas_;
    glm::vec2 framedScreen_{0.0f};
};

}  // namespace game
