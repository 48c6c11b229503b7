#include "core/Block.h"

#include <cmath>

#include "core/SceneBinder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void Block::Start() {
    waypoints.clear();
    for (engine::Node* child : node()->children()) {
        waypoints.emplace_back(child);
        // A falling piece rests between its steps and moves on: never part of what stands still.
        // It shows through the stack in front of it.
        std::vector<engine::MeshRenderer*> renderers;
        child->GetComponentsInChildren(renderers);
        for (engine::MeshRenderer* r : renderers) {
            r->keepsMoving = true;
            r->showsThrough = true;
        }
    }
    SceneBinder* binder = SceneBinder::instance();
    // The registry's own reference, once it has looked the field up: a piece keeps the field
    // without knowing its class.
    if (binder && binder->planeController())
        plane = binder->_planeController;
    if (!plane)
        engine::Log::Error("plane is null");
}

bool Block::Model(PieceModel& out) const {
    const glm::vec3 root = node()->position();
    out.root = root;
    out.rotatable = Rotated;
    out.offsets.clear();
    bool whole = true;
    for (const auto& cube : waypoints) {
        if (!cube) {
            // The placeholder keeps offsets and waypoints matched index by index.
            out.offsets.emplace_back(0);
            whole = false;
            continue;
        }
        // The root's fractional height cancels out: root y 7.4 and cube y 8.4 give 1. Rounding
        // also keeps 0.9999 at 1, where a bare cast would give 0.
        const glm::vec3 d = cube->position() - root;
        out.offsets.emplace_back(static_cast<int>(std::lround(d.x)),
                                 static_cast<int>(std::lround(d.y)),
                                 static_cast<int>(std::lround(d.z)));
    }
    return whole;
}

void Block::setColor(Color32 color) {
    for (auto& cube : waypoints)
        if (cube)
            if (auto* c = cube->GetComponent<BlockColor>())
                c->setColor(color);
}

Color32 Block::getColor() const {
    for (auto& cube : waypoints) {
        if (!cube)
            continue;
        if (auto* c = cube->GetComponent<BlockColor>())
            return c->getColor();
        // The first remaining cube decides, even if only a later one has a BlockColor.
        break;
    }
    return Color32(255, 255, 255, 255);
}

}  // namespace game
