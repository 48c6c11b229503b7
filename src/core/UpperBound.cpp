/*
 * Places the danger line over the well once, in Start, then lets the field's block-stop
 * notifications switch it on and off. Without a field no listener is added, so the line keeps its
 * initial state.
 */
#include "core/UpperBound.h"

#include "core/LevelSetting.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "platform/engine/Node.h"

namespace game {

void UpperBound::Start() {
    SceneBinder* binder = SceneBinder::instance();
    levelSetting = binder ? binder->levelSetting() : nullptr;
    if (!DeadLine)
        DeadLine = node()->Find("DeadLine");
    PlaneController* plane = binder ? binder->planeController() : nullptr;
    Matr = plane ? &plane->Matr : nullptr;
    if (plane)
        plane->AddBlockStopListener(this, [this](PlaneController* sender, BlockGrid& grid) {
            CheckShowUpperBound(sender, grid);
        });
    // The level setting's size comes first, then the field's; with neither, the frame shrinks to
    // nothing.
    const glm::ivec3 size =
        levelSetting ? levelSetting->FieldSize() : (plane ? plane->fieldSize() : glm::ivec3(0));
    // A 5 x 12 x 5 well puts the centre at (2.5, 11.5, 2.5) with scale 0.5.
    node()->SetPosition(glm::vec3(size.x * 0.5f, size.y - 0.5f, size.z * 0.5f));
    // The picture spans 10 x 10 units in its own plane, which lies flat.
    node()->SetLocalScale(glm::vec3(size.x * 0.1f, size.z * 0.1f, 1.0f));
}

void UpperBound::CheckShowUpperBound(PlaneController* /*sender*/, BlockGrid& grid) {
    const int Y = grid.Y();
    // Recomputed at each notification, so the line disappears once these layers are empty again.
    DeadDist = grid.LayerOccupied(Y - 1) || grid.LayerOccupied(Y - 2) || grid.LayerOccupied(Y - 3);
    if (DeadLine)
        DeadLine->SetActive(DeadDist);
}

}  // namespace game
