#include "core/UpperKiller.h"

#include <algorithm>

#include "core/SmoothDamp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace game {

void UpperKiller::Start() {
    child = node();
    if (!line)
        line = node()->Find("Beam");
    const glm::vec3 p = node()->position();
    linePoints[0] = p;
    linePoints[1] = glm::vec3(p.x, 20.0f, p.z);
    UpdateBeam();
}

void UpperKiller::Update() {
    glm::vec3 p = node()->position();
    p.y = SmoothDamp(p.y, linePoints[1].y, yVelocity, smoothTime, engine::Time::deltaTime());
    node()->SetPosition(p);
    linePoints[0] = p;
    UpdateBeam();
    if (p.y >= linePoints[1].y - 2.0f)
        engine::Destroy(node());
}

void UpperKiller::UpdateBeam() {
    engine::Node* beam = line.get();
    if (!beam)
        return;
    // A thin column from the carrier up to the fixed top point.
    const float length = std::max(0.01f, linePoints[1].y - linePoints[0].y);
    beam->SetLocalPosition(glm::vec3(0.0f, length * 0.5f, 0.0f));
    beam->SetLocalScale(glm::vec3(0.12f, length, 0.12f));
}

}  // namespace game
