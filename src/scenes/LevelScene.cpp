#include "scenes/LevelScene.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "core/AuthoredData.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreScene.h"
#include "core/DailyWell.h"
#include "core/EventManager.h"
#include "core/Generator.h"
#include "core/LevelSetting.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/UpperBound.h"
#include "input/DesktopControls.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"
#include "persistence/SceneRestorer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/text/XmlDocument.h"
#include "scenery/PlanetScenery.h"
#include "scenes/PlayScreen.h"
#include "session/CoinBurst.h"
#include "session/CommandRelay.h"
#include "session/DailySession.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/GameOverScreen.h"
#include "session/NextPiecePreview.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostController.h"
#include "ui/ViewFraming.h"

namespace game {

namespace {

bool g_scenery = true;
const engine::GlobalState kScenery(engine::GlobalScope::Process, [] { g_scenery = true; });

// What the level's camera frames, around the rig's turning node that carries it: the well from
// its floor (the top of the floor tiles, half a cell under the centres of the lowest cubes) up
// through a piece waiting below the rig (its cubes lie within one cell of its root) to the roots
// of new pieces where they appear, at the rig's height and at least a cell from every wall;
// square so that every quarter turn frames the same. The box rises with the rig, so the framing
// holds as the stack grows.
std::vector<glm::vec3> WellCorners(const LevelSettingData& level, float waitBelowCamera) {
    const float side = 0.5f * static_cast<float>(std::max(level.fieldSize.x, level.fieldSize.z));
    const float spawn = std::max(side - 1.5f, 0.0f);
    std::vector<glm::vec3> corners;
    const auto square = [&](float y, float half) {
        for (float x : {-half, half})
            for (float z : {-half, half})
                corners.push_back({x, y, z});
    };
    square(-level.cameraHeight - 0.5f, side);
    square(waitBelowCamera - 1.5f, side);
    square(waitBelowCamera + 1.5f, side);
    square(0.0f, spawn);
    return corners;
}

// The level of the planet `name` into `scene`; with `daily`, that day's well.
void BuildLevel(engine::Scene& scene, const std::string& name, const DailyWell* daily) {
    LevelInShop planet;
    if (const LevelInShop* authored = AuthoredData::Planets()[name]) {
        planet = *authored;
    } else {
        engine::Log::Error("Level '{}' has no level file; using the default well", name);
        planet.sceneName = name;
        planet.levelSetting.scene = name;
    }
    const LevelSettingData& data = planet.levelSetting;
    // Registry, level setting, event bus, camera rig, falling piece, generator, field and danger
    // line.
    CoreSceneParts core = BuildCoreScene(scene, data);
    if (daily) {
        // The scene is named "Daily": the generator is given the planet's figures and the
        // day's sequence of pieces.
        core.generator->levelFigureSet = AuthoredData::MakeFigureSet(name);
        core.generator->UsePieceSequence(daily->seed);
    }
    SceneBinder* binder = core.binder;
    engine::Camera* camera = core.camera;

    // The session controller, its fader and the play screen.
    engine::Node* uiNode = binder->node();
    auto* ui = uiNode->AddComponent<UIController>();
    ui->commands = uiNode->AddComponent<CommandRelay>();
    ui->counters = uiNode->AddComponent<SessionCounters>();
    ui->menus = uiNode->AddComponent<SessionMenus>();
    ui->gameOverScreen = uiNode->AddComponent<GameOverScreen>();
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

    DailySession* dailySession = nullptr;
    if (daily) {
        dailySession = uiNode->AddComponent<DailySession>();
        dailySession->well = *daily;
        dailySession->session = ui;
    }
    // The widgets of the play screen, on the controller's node, and the camera framed into the
    // part of it kept free for the well.
    BuildPlayScreen(uiNode, ui, pc, dailySession);
    auto* framing = uiNode->AddComponent<ViewFraming>();
    framing->camera = camera;
    for (const char* area : {"WellArea", "WellAreaAbove", "WellAreaTop"})
        framing->areas.push_back(scene.FindNode(area));
    framing->corners = WellCorners(data, core.blockController->stopBlockPosYCamOffset);
    framing->padding = 1.0f;  // the areas keep their distance from the widgets already

    auto* restorer = scene.CreateNode("SceneRestorer")->AddComponent<SceneRestorer>();
    binder->_sceneRestorer = restorer;
    ui->sceneRestorer = restorer;
    ui->commands->blockController = core.blockController;
    ui->planeController = core.plane;
    ui->counters->levelSetting = core.levelSetting;

    // The in-game boosts, with a button slot for every kind that may be in play at once; the
    // daily well has none, so that every player's well is the same (the money multiplier
    // still counts).
    BoostCatalogue::EnsureLoaded();
    const BoostAssetList& boostAssets = BoostCatalogue::Assets();
    auto* boosts =
        BoostController::Build(scene.CreateNode("BoostController"), ui->menus->BoostsPanel.get(),
                               daily ? 0 : BoostCatalogue::SlotCount(boostAssets));
    boosts->boostItemsSo = boostAssets;
    ui->boostController = boosts;

    // Light and sky of the planet, and its world around the well.
    ApplyMood(scene, planet.mood);
    if (g_scenery)
        BuildScenery(scene, planet.scenery, name, data.fieldSize);
}

}  // namespace

void BuildLevelScene(engine::Scene& scene, const std::string& name) {
    BuildLevel(scene, name, nullptr);
}

void BuildDailyScene(engine::Scene& scene) {
    const DailyWell well = DailyWell::Of(CalendarDay::Today());
    if (well.planet.empty()) {
        engine::Log::Error("The daily well has no planet to be played on");
        BuildLevel(scene, std::string(SceneNameConstants::FirstLevel), nullptr);
        return;
    }
    BuildLevel(scene, well.planet, &well);
}

void SetLevelSceneryEnabled(bool enabled) {
    g_scenery = enabled;
}

namespace {

bool CheckPlanets(std::string* error) {
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    // The titles are checked against the language file when it can be read; when it cannot, the
    // language loader reports that on its own and every label shows its id.
    engine::XmlDocument lang;
    const bool haveLang = lang.LoadFile(AutoLang::LangFilePath());
    for (const LevelInShop& planet : AuthoredData::Planets().levels) {
        const std::string file = "data/levels/" + planet.sceneName + ".json";
        for (const char* taken : {SceneNameConstants::Zero, SceneNameConstants::BlockShop,
                                  SceneNameConstants::PlanetShop, SceneNameConstants::BoostShop,
                                  SceneNameConstants::Daily})
            if (planet.sceneName == taken)
                return fail(
                    fmt::format("{}: the scene name \"{}\" belongs to another scene of "
                                "the game; rename the file",
                                file, planet.sceneName));
        if (!HasSceneryKind(planet.scenery))
            return fail(
                fmt::format("{}: scenery = \"{}\", there is no scenery of that kind "
                            "(known: {})",
                            file, planet.scenery, fmt::join(SceneryKinds(), ", ")));
        if (!haveLang)
            continue;
        for (const std::string& code : AutoLang::LangType())
            if (lang.SelectFirst(
                        "Settings/group[@id=$g]/string[@id=$i]/text[@lang=$l]",
                        {{"g", LangGroupConstants::Planets}, {"i", planet.nameKey}, {"l", code}})
                    .innerText()
                    .empty())
                return fail(
                    fmt::format("{}: nameKey = \"{}\", data/{} has no \"{}\" text for "
                                "it in the group \"{}\"",
                                file, planet.nameKey, AutoLang::kLangFileName, code,
                                LangGroupConstants::Planets));
    }
    return true;
}

}  // namespace

bool RegisterLevelScenes(std::string* error) {
    AuthoredData::EnsureLoaded();
    if (!CheckPlanets(error))
        return false;
    // One level scene per planet of the catalogue.
    for (const LevelInShop& planet : AuthoredData::Planets().levels)
        engine::Application::RegisterScene(
            planet.sceneName, [n = planet.sceneName](engine::Scene& s) { BuildLevelScene(s, n); });
    engine::Application::RegisterScene(SceneNameConstants::Daily, &BuildDailyScene);
    return true;
}

}  // namespace game
