#include "core/Block.h"

#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace game {

void Block::Start() {
    waypoints.clear();
    for (engine::Node* child : node()->children())
        waypoints.emplace_back(child);
    SceneBinder* binder = SceneBinder::instance();
    plane = binder ? binder->planeController() : nullptr;
    if (!plane) {
        engine::Log::Error("plane is null");
        return;
    }
    plane->SetBlock(node(), this);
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
        break;
    }
    return Color32(255, 255, 255, 255);
}

}  // namespace game
