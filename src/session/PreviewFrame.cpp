/*
 * Copies the node's screen rectangle into the camera's viewport on each update, as fractions of
 * the window.
 */
#include "session/PreviewFrame.h"

#include "platform/device/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

void PreviewFrame::Update() {
    engine::Camera* cam = camera.get();
    auto* rt = GetComponent<engine::RectTransform>();
    if (!cam || !rt)
        return;
    const engine::UiRect r = rt->ScreenRect();
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    // Avoids dividing by zero and empty viewports; the camera then keeps its last viewport.
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0)
        return;
    cam->viewport = {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace game
