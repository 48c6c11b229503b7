#include "shops/ShopModelStand.h"

#include "core/SmoothDamp.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace game {

void ShopModelStand::Update() {
    const float dt = engine::Time::deltaTime();
    const bool open = chest && chest->GetBool("IsOpen");
    // Down faster than up: the model is inside before the lid comes down on it.
    const float smooth = open ? smoothTime : smoothTime * 0.5f;
    node()->SetLocalPosition(SmoothDamp(
        node()->localPosition(), open ? shownPosition : hiddenPosition, velocity_, smooth, dt));
    const float scale = SmoothDamp(node()->localScale().x, open ? shownScale : hiddenScale,
                                   scaleVelocity_, smooth, dt);
    node()->SetLocalScale(glm::vec3(scale));
    node()->Rotate({0.0f, turnSpeed * dt, 0.0f});
}

}  // namespace game
