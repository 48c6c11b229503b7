#include "scenes/LevelScene.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "core/AuthoredData.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreScene.h"
#include "core/EventManager.h"
#include "core/Generator.h"
#include "core/LevelSetting.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/UpperBound.h"
#include "input/DesktopControls.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "scenery/PlanetScenery.h"
#include "session/CoinBurst.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/NextPiecePreview.h"
#include "session/PlayScreen.h"
#include "session/SceneNameConstants.h"
#include "session/SceneRestorer.h"
#include "session/ScreenFader.h"
#include "session/UIController.h"

namespace game {

namespace {

bool g_scenery = true;

struct Sky {
    glm::vec4 top, horizon, ambient, light;
    glm::vec3 sunEuler;
};

glm::vec4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

Sky SkyOf(const std::string& name) {
    if (name == SceneNameConstants::Tower)  // dusk on a tall tower
        return {Rgb(72, 44, 120),
                Rgb(240, 150, 80),
                Rgb(120, 96, 120),
                Rgb(255, 200, 160),
                {28.0f, -60.0f, 0.0f}};
    if (name == SceneNameConstants::TrappistH)  // night at the north pole
        return {Rgb(10, 16, 48),
                Rgb(40, 140, 140),
                Rgb(70, 90, 120),
                Rgb(190, 215, 255),
                {55.0f, 40.0f, 0.0f}};
    return {Rgb(30, 90, 200),
            Rgb(190, 235, 245),
            Rgb(120, 128, 140),
            Rgb(255, 248, 230),
            {50.0f, -30.0f, 0.0f}};  // sunny city
}

}  // namespace

void BuildLevelScene(engine::Scene& scene, const std::string& name) {
    LevelSettingData data;
    if (const LevelSettingData* authored = AuthoredData::Level(name)) {
        data = *authored;
    } else {
        engine::Log::Error("Level '{}' has no authored setting; using the default well", name);
        data.scene = name;
    }
    // Registry, level setting, event bus, camera rig, falling piece, generator, field and danger
    // line.
    CoreSceneParts core = BuildCoreScene(scene, data);
    SceneBinder* binder = core.binder;
    engine::Camera* camera = core.camera;

    // The session controller, its fader and the play screen.
    engine::Node* uiNode = binder->node();
    auto* ui = uiNode->AddComponent<UIController>();
    auto* fader = uiNode->AddComponent<ScreenFader>();
    fader->fadeState = FadeState::Stop;
    fader->fadeSpeed = 2.5f;
    fader->fromInDelay = 0.2f;
    fader->fromOutDelay = 0.0f;
    ui->fader = fader;
    uiNode->AddComponent<DesktopControls>()->uiController = ui;
    binder->_uIController = ui;

    // The next-piece preview: a holder far from the well, seen by its own camera into the
    // corner frame of the play screen.
    engine::Node* preview = scene.CreateNode("NextBlockPreview");
    preview->SetLocalPosition({-1000.0f, 0.0f, 0.0f});
    auto* nextPiece = preview->AddChild("RotCube")->AddComponent<NextPiecePreview>();
    ui->nextPiecePreview = nextPiece;
    engine::Node* previewCam = preview->AddChild("PreviewCamera");
    previewCam->SetLocalPosition({0.0f, 2.2f, -6.5f});
    previewCam->SetLocalEulerAngles({18.0f, 0.0f, 0.0f});
    auto* pc = previewCam->AddComponent<engine::Camera>();
    pc->clear = engine::Camera::Clear::DepthOnly;
    pc->depth = 1.0f;
    pc->fieldOfView = 40.0f;
    pc->farClip = 30.0f;
    pc->cullingMask = 1u << nextPiece->layer;
    camera->cullingMask = ~(1u << nextPiece->layer);

    // The widgets of the play screen, on the controller's node.
    BuildPlayScreen(uiNode, ui, pc);

    auto* restorer = scene.CreateNode("SceneRestorer")->AddComponent<SceneRestorer>();
    binder->_sceneRestorer = restorer;
    ui->sceneRestorer = restorer;
    ui->blockController = core.blockController;
    ui->planeController = core.plane;
    ui->levelSetting = core.levelSetting;

    // Light and sky of the planet.
    const Sky sky = SkyOf(name);
    engine::Node* sun = scene.CreateNode("Directional Light");
    sun->SetLocalEulerAngles(sky.sunEuler);
    auto* light = sun->AddComponent<engine::Light>();
    light->color = sky.light;
    auto* rs = scene.CreateNode("RenderSettings")->AddComponent<engine::RenderSettings>();
    rs->skyTop = sky.top;
    rs->skyHorizon = sky.horizon;
    rs->ambient = sky.ambient;

    // The planet's world around the well (it also tunes the sky and the sun).
    if (g_scenery)
        BuildScenery(scene, name, data.fieldSize);
}

void SetLevelSceneryEnabled(bool enabled) {
    g_scenery = enabled;
}

void RegisterLevelScenes() {
    for (const char* name :
         {SceneNameConstants::Earth, SceneNameConstants::Tower, SceneNameConstants::TrappistH})
        engine::Application::RegisterScene(
            name, [n = std::string(name)](engine::Scene& s) { BuildLevelScene(s, n); });
}

}  // namespace game
