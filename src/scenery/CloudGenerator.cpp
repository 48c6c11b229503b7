/*
 * Fills the sky with a first batch of scattered clouds, then keeps adding one at a time from a
 * sequence. Both go through MakeCloud, which picks a random template, place, turn and size, and
 * makes the cloud a child of this node.
 */
#include "scenery/CloudGenerator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"

namespace game {
namespace {

// A random integer in [trunc(centre - size / 2), trunc(centre + size / 2)).
int InBox(float centre, float size) {
    // Centre 10 and size 5 give the bounds 7 and 12, so 7 to 11.
    return engine::Random::Range(static_cast<int>(centre - size / 2.0f),
                                 static_cast<int>(centre + size / 2.0f));
}

}  // namespace

void CloudGenerator::Start() {
    // MakeCloud indexes the list without checking, so an empty one must stop here.
    if (Clouds.empty()) {
        engine::Log::Warning("CloudGenerator on '{}' has no cloud templates; no clouds made",
                             node()->name());
        return;
    }
    StartSequence(SpawnLoop());
    for (int i = 0; i < kInitialClouds; ++i)
        MakeCloud(true);
}

engine::Sequence CloudGenerator::SpawnLoop() {
    for (;;) {
        MakeCloud(false);
        // Waits 10 to 19 whole seconds, after the cloud is made.
        co_await engine::Seconds(static_cast<float>(engine::Random::Range(10, 20)));
    }
}

engine::Node* CloudGenerator::MakeCloud(bool scatter) {
    const engine::Prefab& prefab =
        Clouds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Clouds.size())))];
    const glm::vec3 p = node()->position();
    glm::vec3 at;
    // Scattering changes x alone; y and z come from the box either way.
    at.x = static_cast<float>(scatter ? engine::Random::Range(kScatterMinX, kScatterMaxX)
                                      : InBox(p.x, GenPos.x));
    at.y = static_cast<float>(InBox(p.y, GenPos.y));
    at.z = static_cast<float>(InBox(p.z, GenPos.z));
    // Steps of 30 degrees from 30 to 360, about the x axis.
    const float degrees = static_cast<float>(engine::Random::Range(1, 13) * 30);
    const glm::quat rotation = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    const float size = engine::Random::Range(MinMaxSize.x, MinMaxSize.y);
    engine::Node* cloud = engine::Instantiate(prefab, node(), at, rotation);
    if (cloud)
        cloud->SetLocalScale(glm::vec3(size));
    return cloud;
}

}  // namespace game
