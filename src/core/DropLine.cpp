/*
 * Rebuilds a vertical two-point line on every update: it clears the points, looks among the
 * piece's cubes for the lowest in the mark's own column, and adds points only if there is a gap to
 * span.
 */
#include "core/DropLine.h"

#include <glm/vec3.hpp>

#include "core/Block.h"
#include "core/GridMath.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/ShadowColor.h"
#include "platform/engine/Node.h"
#include "platform/render/LineRenderer.h"

namespace game {

void DropLine::Start() {
    if (!plane)
        if (SceneBinder* binder = SceneBinder::instance())
            plane = binder->planeController();
    if (!line)
        line = GetComponent<engine::LineRenderer>();
}

void DropLine::Update() {
    engine::LineRenderer* l = line.get();
    if (!l)
        return;
    // Cleared ahead of the returns below, so that the last frame's line does not linger once the
    // piece is gone.
    l->points.clear();
    const PlaneController* field = plane.get();
    const Block* piece = field ? field->block.get() : nullptr;
    if (!piece)
        return;
    // The mark's origin is its column's corner at the height of the centre of the column's top
    // cube; the mark lies on that cube's top face.
    const glm::vec3 mark = node()->position();
    const int x = Trunc(mark.x), z = Trunc(mark.z);
    bool found = false;
    float lowest = 0.0f;
    for (const engine::Ref<engine::Node>& cube : piece->waypoints)
        if (const engine::Node* c = cube.get()) {
            const glm::vec3 p = c->position();
            // The first match sets `lowest` whatever its height, so the starting 0 is never
            // compared.
            if (Trunc(p.x) == x && Trunc(p.z) == z && (!found || p.y < lowest)) {
                found = true;
                lowest = p.y;
            }
        }
    // Runs from face to face: a mark at y 2 and a cube at y 5 give 2.5 to 4.5, while a cube at y 3
    // leaves no gap and no line.
    const float from = mark.y + 0.5f, to = lowest - 0.5f;
    if (!found || to <= from)
        return;
    const float cx = static_cast<float>(x) + 0.5f, cz = static_cast<float>(z) + 0.5f;
    l->points = {{cx, from, cz}, {cx, to, cz}};
    if (const auto* color = node()->GetComponentInChildren<ShadowColor>()) {
        l->color = color->color();
        l->color.a = alpha;
    }
}

}  // namespace game
