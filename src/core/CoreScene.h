#pragma once
// Builds the playing field of a level scene: the registry with the level setting, the event bus,
// the camera rig, the falling-piece controller with the generator, the field and the danger
// line. The session side adds its controller (on the registry's node), the save-and-restore
// component, the HUD, light and sky.
//
// Camera rig: "CameraRig" (MainCamera; moves up and down, above the well's centre) →
// "Roll" (the pivot that turns about the vertical axis) → "Main Camera" (Camera and
// CameraShake; behind the well at the rig's height, its picture taken from an eye high above
// it that looks down at the well).

#include <string>

#include "core/LevelSetting.h"
#include "platform/engine/EngineFwd.h"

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

// Distance of the camera's node behind the well's centre, at the rig's height.
float CameraDistance(glm::ivec3 fieldSize);
// The eye the level's view is drawn from, in the space of the rig's turning node (the well's
// axis at the rig's height is the origin), and how steeply it looks down (degrees). New pieces
// appear at the camera node's height and wait 5 below it, the floor lies 10 below it: seen from
// that height, all of it takes a very tall field of view and the board comes out small. From
// high above the near side, looking down at the middle of it, the same part of the well fits a
// narrow field of view, the board fills the screen's width, and the landing cells are seen from
// above rather than behind the stack.
glm::vec3 EyeInRig(glm::ivec3 fieldSize, float cameraHeight);
constexpr float kEyeElevation = 55.0f;

}  // namespace game
