// The three shop scenes, and the stage they share.

#include <glm/trigonometric.hpp>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PlayScreen.h"
#include "scenes/Scenes.h"
#include "scenes/ShopSceneParts.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "ui/Tooltips.h"
#include "ui/ViewFraming.h"
#include "ui/WidgetKit.h"

namespace game {

// Has to run before BuildStage, which looks up the camera made here.
void BuildShopStage(engine::Scene& scene, const ShopStage& stage) {
    engine::Node* cam = scene.CreateNode("Main Camera");
    cam->SetLocalPosition(stage.cameraPosition);
    cam->SetLocalEulerAngles(stage.cameraEuler);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClip = 200.0f;
    engine::Node* sun = scene.CreateNode("Directional Light");
    sun->SetLocalEulerAngles({38.0f, -28.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.05f;
    light->shadows = false;
    auto* rs = scene.CreateNode("RenderSettings")->AddComponent<engine::RenderSettings>();
    rs->skyTop = stage.skyTop;
    rs->skyHorizon = stage.skyHorizon;
    rs->ambient = glm::vec4(0.50f, 0.52f, 0.60f, 1.0f);
    // What every shop needs belongs above this return; below it comes only the star field.
    if (!stage.starField)
        return;
    // Small glowing cubes far behind the stage; placed by a fixed pattern, so every visit looks
    // the same and the scene's random draws stay the game's.
    engine::Node* field = scene.CreateNode("StarField");
    // One material shared by all the stars; being unlit, it keeps its colour whatever the light
    // does.
    auto glow = std::make_shared<engine::Material>("Unlit");
    glow->SetColor("_BaseColor", glm::vec4(1.0f, 0.97f, 0.85f, 1.0f));
    for (int i = 0; i < 70; ++i) {
        const float a = static_cast<float>(i) * 2.399963f;  // the golden angle spreads them
        // 37 and 70 have no common factor, so the remainder takes each value from 0 to 69 once and
        // no two stars share a radius. Neighbours in the loop land far apart: i = 1 gives 37 and a
        // radius of about 24, i = 2 gives 4 and about 7.9. The largest is about 39.5.
        const float r = 6.0f + 34.0f * static_cast<float>((i * 37) % 70) / 70.0f;
        engine::Node* star = field->AddChild("Star");
        // With the default camera at z = -20 the stars are 80 units ahead, well inside the far
        // clip of 200. The factor 1.4 makes the field taller than it is wide.
        star->SetLocalPosition({r * std::cos(a), r * std::sin(a) * 1.4f, 60.0f});
        // Four sizes in turn: 0.18, 0.23, 0.28 and 0.33.
        star->SetLocalScale(glm::vec3(0.18f + 0.05f * static_cast<float>(i % 4)));
        star->SetLocalEulerAngles({45.0f, 45.0f, 0.0f});
        auto* mr = star->AddComponent<engine::MeshRenderer>("Cube", glow);
        mr->castShadows = false;
    }
}

ShopSceneFrame BuildShopFrame(engine::Scene& scene, const ShopStage& stage) {
    BuildShopStage(scene, stage);
    ShopSceneFrame f;
    engine::Node* root = scene.CreateNode("ShopController");
    f.fader = root->AddComponent<ScreenFader>();
    f.fader->fadeState = FadeState::Stop;
    f.fader->fadeSpeed = 3.0f;
    f.frame = ShopScreen::Build(root);
    return f;
}

void FinishShopFrame(const ShopScreen::Frame& frame, std::initializer_list<ShopWayOut> ways) {
    int slot = 0;
    // Each button gets its slot, counted from 0 at the left, and the total, from which the equal
    // widths follow.
    for (const ShopWayOut& way : ways)
        ShopScreen::NavButton(frame, way.name, way.title, way.icon, slot++,
                              static_cast<int>(ways.size()), way.onClick);
    // 190 is also the top margin of BuildStage's area, so a message appears over the upper part of
    // the stage.
    BuildTooltips(frame.root, 190.0f)->rows = 1;
}

engine::Node* BuildStage(engine::Scene& scene, const ShopScreen::Frame& frame,
                         std::vector<glm::vec3> corners, float infoTop,
                         std::function<void()> previous, std::function<void()> next) {
    using Kit = WidgetKit;
    constexpr float kSides = 200.0f;  // room for the arrows
    auto* area = engine::RectTransform::Create(frame.root, "StageArea");
    // On the 1080 x 1920 reference screen with an `infoTop` of 700, the area is 680 wide and runs
    // from 720 to 1730 above the bottom edge.
    area->Stretch({0, 0}, {1, 1}, {kSides, infoTop + 20.0f}, {kSides, 190.0f});
    // `infoTop` plays no part here: the info stands beside the stage, not below it, so a fixed
    // bottom margin is enough.
    area->landscape =
        engine::RectPlacement::Stretched({0, 0}, {0.5f, 1}, {kSides, 250.0f}, {kSides, 190.0f});
    area->node()->AddComponent<engine::KeepClear>();
    auto* framing = frame.root->AddComponent<ViewFraming>();
    framing->camera = scene.FindObjectOfType<engine::Camera>();
    framing->areas = {area->node()};
    framing->corners = std::move(corners);
    // The arrows are children of the area but are pushed outwards by this distance, into the side
    // margins that `kSides` keeps free. They therefore follow the area in both orientations; a
    // larger button needs a larger `kSides`.
    const float reach = Kit::kTarget + Kit::kEdge;
    Kit::RoundButton(area->node(), "PreviousBtn", Icon::ArrowLeft, Kit::kLeft, {-reach, 0},
                     Kit::kTarget, std::move(previous));
    Kit::RoundButton(area->node(), "NextBtn", Icon::ArrowRight, Kit::kRight, {reach, 0},
                     Kit::kTarget, std::move(next));
    return area->node();
}

// Starts from a copy of the portrait placement, so `node` must be placed before this call; a later
// change to its portrait place is not carried over. Only the horizontal anchors and pivot change:
// 0.75 is the middle of the right half, and the height stays as it was.
void InRightHalf(engine::Node* node) {
    engine::RectPlacement place = engine::RectTransform::Of(node)->Placement(false);
    place.anchorMin.x = place.anchorMax.x = 0.75f;
    place.pivot.x = 0.5f;
    WidgetKit::Landscape(node, place);
}

void RegisterShopScenes() {
    using engine::Application;
    Application::RegisterScene(SceneNameConstants::PlanetShop, BuildPlanetShopScene);
    Application::RegisterScene(SceneNameConstants::BlockShop, BuildBlockShopScene);
    Application::RegisterScene(SceneNameConstants::BoostShop, BuildBoostShopScene);
}

}  // namespace game
