#include "core/CoreScene.h"

#include <algorithm>
#include <cmath>

#include "core/AuthoredData.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/EventManager.h"
#include "core/Generator.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/UpperBound.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

void AddDangerLine(engine::Node* bound) {
    // Lies flat: its own x-y plane becomes the horizontal plane.
    bound->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    engine::Node* line = bound->AddChild("DeadLine");
    // Four bars framing a 10 x 10 square; the node's scale fits it to the well's opening.
    struct Bar {
        glm::vec3 position, scale;
    };
    const Bar bars[4] = {{{0, 4.85f, 0}, {10.6f, 0.3f, 1}},
                         {{0, -4.85f, 0}, {10.6f, 0.3f, 1}},
                         {{4.85f, 0, 0}, {0.3f, 10.0f, 1}},
                         {{-4.85f, 0, 0}, {0.3f, 10.0f, 1}}};
    for (const Bar& b : bars) {
        engine::Node* bar = line->AddChild("Bar");
        bar->SetLocalPosition(b.position);
        bar->SetLocalScale(b.scale);
        bar->AddComponent<engine::SpriteRenderer>()->color = glm::vec4(1.0f, 0.2f, 0.16f, 0.9f);
    }
    // Shown only after a landing leaves cubes near the top.
    line->SetActive(false);
}

}  // namespace

float CameraDistance(glm::ivec3 fieldSize) {
    return 1.45f * static_cast<float>(std::max(fieldSize.x, fieldSize.z)) + 5.5f;
}

glm::vec3 EyeInRig(glm::ivec3 fieldSize, float cameraHeight) {
    // Looks at the middle of the well's part in play (from the floor up to where new pieces
    // appear, at the camera's height) from high up on the near side.
    const float elevation = glm::radians(kEyeElevation);
    const float distance = 2.5f * static_cast<float>(std::max(fieldSize.x, fieldSize.z)) + 15.0f;
    const float middle = -0.5f * (cameraHeight + 0.5f);
    return {0.0f, middle + distance * std::sin(elevation), -distance * std::cos(elevation)};
}

CoreSceneParts BuildCoreScene(engine::Scene& scene) {
    if (const LevelSettingData* level = AuthoredData::Level(scene.name()))
        return BuildCoreScene(scene, *level);
    engine::Log::Error("No level data for scene \"{}\"; the well uses the default setting",
                       scene.name());
    LevelSettingData fallback;
    fallback.scene = scene.name();
    return BuildCoreScene(scene, fallback);
}

CoreSceneParts BuildCoreScene(engine::Scene& scene, const LevelSettingData& level) {
    CoreSceneParts parts;
    const glm::ivec3 size = level.fieldSize;

    engine::Node* binderNode = scene.CreateNode("SceneBinder");
    parts.binder = binderNode->AddComponent<SceneBinder>();
    parts.levelSetting = binderNode->AddComponent<LevelSetting>();
    parts.levelSetting->Apply(level);
    parts.binder->_levelSetting = parts.levelSetting;

    parts.events = scene.CreateNode("EventManager")->AddComponent<EventManager>();

    engine::Node* rig = scene.CreateNode("CameraRig");
    rig->SetPosition(glm::vec3(size.x * 0.5f, level.cameraHeight, size.z * 0.5f));
    parts.mainCamera = rig->AddComponent<MainCamera>();
    parts.roll = rig->AddChild("Roll");
    parts.mainCamera->roll = parts.roll;
    // The camera's node stands at the rig's height behind the well, where the rules read the
    // camera's height; its picture is taken from the eye above it, turned down at the well.
    engine::Node* cameraNode = parts.roll->AddChild("Main Camera");
    const glm::vec3 logical(0.0f, 0.0f, -CameraDistance(size));
    const glm::quat pitch = glm::angleAxis(glm::radians(kEyeElevation), glm::vec3(1, 0, 0));
    cameraNode->SetLocalPosition(logical);
    cameraNode->SetLocalRotation(pitch);
    parts.camera = cameraNode->AddComponent<engine::Camera>();
    parts.camera->eyeOffset = glm::inverse(pitch) * (EyeInRig(size, level.cameraHeight) - logical);
    parts.camera->fieldOfView = 40.0f;
    parts.shake = cameraNode->AddComponent<CameraShake>();

    // The falling piece moves before the field tests it, so a landing is seen in the frame the
    // piece reaches its row.
    engine::Node* controllers = scene.CreateNode("BlockController");
    parts.blockController = controllers->AddComponent<BlockController>();
    parts.blockController->SpeedFall = level.speedFall;
    parts.generator = controllers->AddComponent<Generator>();

    engine::Node* plane = scene.CreateNode("Plane");
    parts.plane = plane->AddComponent<PlaneController>();

    engine::Node* bound = scene.CreateNode("UpperBound");
    AddDangerLine(bound);
    parts.upperBound = bound->AddComponent<UpperBound>();

    parts.binder->_blockController = parts.blockController;
    parts.binder->_planeController = parts.plane;
    parts.binder->_generator = parts.generator;
    return parts;
}

}  // namespace game
