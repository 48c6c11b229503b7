#pragma once
// Builds the playing field of a level scene: the registry with the level setting, the event bus,
// the camera rig, the falling-piece controller with the generator, the field and the danger
// line. The session side adds its controller (on the registry's node), the save-and-restore
// component, the HUD, light and sky.
//
// Camera rig: "CameraRig" (MainCamera; moves up and down, above the well's centre) →
// "Roll" (the pivot that turns about the vertical axis) → "Main Camera" (Camera and
// CameraShake; behind the well and looking down at it).

#include <string>

#include "core/LevelSetting.h"

namespace engine {
class Camera;
class Node;
class Scene;
}  // namespace engine

namespace game {

class BlockController;
class CameraShake;
class EventManager;
class Generator;
class MainCamera;
class PlaneController;
class SceneBinder;
class UpperBound;

struct CoreSceneParts {
    SceneBinder* binder = nullptr;
    LevelSetting* levelSetting = nullptr;
    EventManager* events = nullptr;
    MainCamera* mainCamera = nullptr;
    engine::Node* roll = nullptr;
    engine::Camera* camera = nullptr;
    CameraShake* shake = nullptr;
    BlockController* blockController = nullptr;
    Generator* generator = nullptr;
    PlaneController* plane = nullptr;
    UpperBound* upperBound = nullptr;
};

// With the authored level of the scene's name (defaults, and an error in the log, if there is
// none).
CoreSceneParts BuildCoreScene(engine::Scene& scene);
CoreSceneParts BuildCoreScene(engine::Scene& scene, const LevelSettingData& level);

// Distance of the camera behind the well's centre and its downward pitch (degrees) for a well.
float CameraDistance(glm::ivec3 fieldSize);
float CameraPitch(glm::ivec3 fieldSize);

}  // namespace game
