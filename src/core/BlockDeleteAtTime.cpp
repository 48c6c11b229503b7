/*
 * Load finds the cube's renderer, Start switches on its dissolve if there is one, and removal is
 * queued either way, so a cube without a renderer still goes.
 */
#include "core/BlockDeleteAtTime.h"

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void BlockDeleteAtTime::Load() {
    RigidBody::Load();
    target = GetComponent<engine::MeshRenderer>();
}

void BlockDeleteAtTime::Start() {
    if (target) {
        // Starts the material's dissolve from now.
        target->material().SetFloat("_PlayingForward", 1.0f);
        target->material().SetFloat("_AppearFXTime", engine::Time::time());
    }
    engine::Destroy(node(), kLifetime);
}

}  // namespace game
