/*
 * Start fixes the beam's top, then Update eases the node up toward it and drags the beam's lower
 * end along until the node is destroyed.
 */
#include "core/UpperKiller.h"

#include "core/SmoothDamp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"

namespace game {

void UpperKiller::Start() {
    if (!line)
        line = GetComponent<engine::LineRenderer>();
    child = node();
    const glm::vec3 p = node()->position();
    top_ = glm::vec3(p.x, 20.0f, p.z);
    if (line) {
        // World space keeps the top point still while the node rises.
        line->useWorldSpace = true;
        line->SetPositions({p, top_});
    }
}

void UpperKiller::Update() {
    glm::vec3 p = node()->position();
    p.y = SmoothDamp(p.y, top_.y, yVelocity, smoothTime, engine::Time::deltaTime());
    node()->SetPosition(p);
    if (line && line->positionCount() == 2)
        line->points[0] = p;
    // Smoothing slows near the target, so stopping 2 units short avoids a long final crawl.
    if (p.y >= top_.y - 2.0f)
        engine::Destroy(node());
}

}  // namespace game
