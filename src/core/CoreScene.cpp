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

float CameraPitch(glm::ivec3 fieldSize) {
    // Looks at a point 10 units below the camera above the well's centre: the waiting piece
    // (5 below) in the upper half of the view, the stack and the floor below it.
    return glm::degrees(std::atan2(10.0f, CameraDistance(fieldSize)));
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
    engine::Node* cameraNode = parts.roll->AddChild("Main Camera");
    cameraNode->SetLocalPosition(glm::vec3(0.0f, 0.0f, -CameraDistance(size)));
    cameraNode->SetLocalRotation(
        glm::angleAxis(glm::radians(CameraPitch(size)), glm::vec3(1, 0, 0)));
    parts.camera = cameraNode->AddComponent<engine::Camera>();
    parts.camera->fieldOfView = 60.0f;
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
