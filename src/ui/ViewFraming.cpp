#include "ui/ViewFraming.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/device/Input.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

// Corners closer than this in front of the camera count as this close.
constexpr float kNear = 0.1f;

}  // namespace

ViewFraming::Lens ViewFraming::Frame(glm::vec3 position, glm::quat rotation,
                                     const std::vector<glm::vec3>& corners,
                                     const engine::UiRect& area, glm::vec2 screen, float padding) {
    Lens lens;
    if (corners.empty() || area.width <= 0 || area.height <= 0 || screen.x <= 0 || screen.y <= 0)
        return lens;
    // The corners in tangent space: across and up over the distance along the camera's axis.
    const glm::quat toCamera = glm::inverse(rotation);
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const glm::vec3& c : corners) {
        const glm::vec3 local = toCamera * (c - position);
        const glm::vec2 t = glm::vec2(local.x, local.y) / std::max(local.z, kNear);
        lo = glm::min(lo, t);
        hi = glm::max(hi, t);
    }
    // The area in normalised device units.
    const glm::vec2 a0 = glm::vec2(area.x, area.y) / screen * 2.0f - 1.0f;
    const glm::vec2 a1 =
        glm::vec2(area.x + area.width, area.y + area.height) / screen * 2.0f - 1.0f;
    const float aspect = screen.x / screen.y;
    // Half the view's height in tangent units: the corners fit across and up.
    float half = std::max((hi.x - lo.x) / (aspect * (a1.x - a0.x)), (hi.y - lo.y) / (a1.y - a0.y)) *
                 std::max(padding, 1.0f);
    half = std::clamp(half, std::tan(glm::radians(kMinFov * 0.5f)),
                      std::tan(glm::radians(kMaxFov * 0.5f)));
    lens.fieldOfView = glm::degrees(2.0f * std::atan(half));
    const glm::vec2 middle = (lo + hi) * 0.5f;
    lens.shift = (a0 + a1) * 0.5f - glm::vec2(middle.x / (half * aspect), middle.y / half);
    return lens;
}

void ViewFraming::Update() {
    engine::Camera* cam = camera.get();
    engine::Node* freeArea = area.get();
    if (!cam || !freeArea)
        return;
    const engine::UiRect rect = engine::RectTransform::Of(freeArea)->ScreenRect();
    const glm::vec2 screen{static_cast<float>(engine::Input::screenWidth()),
                           static_cast<float>(engine::Input::screenHeight())};
    if (rect.width <= 0 || rect.height <= 0 || (rect == framedArea_ && screen == framedScreen_))
        return;
    framedArea_ = rect;
    framedScreen_ = screen;
    const Lens lens = Frame(cam->node()->localPosition(), cam->node()->localRotation(), corners,
                            rect, screen, padding);
    cam->fieldOfView = lens.fieldOfView;
    cam->lensShift = lens.shift;
}

}  // namespace game
