/*
 * Moves the camera rig up and down with the stack. Each block-stop callback from the field
 * measures the grid and derives a target from the height stored at load. If the rig is not exactly
 * there, a glide spread over frames takes it on.
 */
#include "core/MainCamera.h"

#include <algorithm>

#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace game {

void MainCamera::Load() {
    // The baseline of every target; reading it again after a glide would make the rises add up.
    startCameraHeight = node()->position().y;
}

void MainCamera::Start() {
    SceneBinder* binder = SceneBinder::instance();
    if (PlaneController* plane = binder ? binder->planeController() : nullptr)
        plane->AddBlockStopListener(this, [this](PlaneController* sender, BlockGrid& grid) {
            ChangeCameraHeight(sender, grid);
        });
}

std::int32_t MainCamera::FindHeight(const BlockGrid& Matr) {
    for (int layer = Matr.Y() - 1; layer >= 1; --layer)
        if (Matr.LayerOccupied(layer))
            return layer;
    return 0;
}

void MainCamera::ChangeCameraHeight(PlaneController* /*sender*/, BlockGrid& Matr) {
    const int h = FindHeight(Matr);
    // Top layers up to 2 leave the rig at its starting height; a top layer of 5 raises it by 3.
    const float target = startCameraHeight + static_cast<float>(std::max(h - 2, 0));
    if (target != node()->position().y)
        StartSequence(MoveToHeight(target, 1.0f));
}

engine::Sequence MainCamera::MoveToHeight(float newYPos, float time) {
    float elapsed = 0.0f;
    const float start = node()->position().y;
    // The last step leaves the rig short of the target by less than one frame's share; the next
    // landing finds the difference and glides again.
    while (elapsed < time) {
        glm::vec3 p = node()->position();
        // From 10 to 13 over 1 second, an elapsed time of 0.5 gives 11.5.
        p.y = start + (newYPos - start) * elapsed / time;
        node()->SetPosition(p);
        co_await engine::NextFrame();
        // Added after the wait, so the first step writes the start height unchanged.
        elapsed += engine::Time::deltaTime();
    }
}

engine::Camera* MainCamera::FindMainCamera() {
    engine::Scene* scene = engine::ActiveScene();
    if (!scene)
        return nullptr;
    if (auto* rig = scene->FindObjectOfType<MainCamera>())
        if (auto* camera = rig->node()->GetComponentInChildren<engine::Camera>())
            return camera;
    return scene->FindObjectOfType<engine::Camera>();
}

}  // namespace game
