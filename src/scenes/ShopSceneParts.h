#pragma once
// Pieces the three shop scenes share: the 3D stage behind the widgets (camera, light, sky), the
// controller's node with its fader and the frame of widgets (balance on top, the bar of ways out
// at the bottom, the message row), and the binding of buttons to the shop's controller.

#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <vector>

#include "lang/LangKeys.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "session/ScreenFader.h"
#include "shops/ShopScreen.h"
#include "ui/IconPainter.h"

namespace game {

struct ShopStage {
    glm::vec4 skyTop;
    glm::vec4 skyHorizon;
    glm::vec3 cameraPosition{0.0f, 0.0f, -20.0f};
    glm::vec3 cameraEuler{0.0f, 0.0f, 0.0f};
    bool starField = true;
};

// Camera, light, sky and (optionally) a field of small glowing cubes far behind.
void BuildShopStage(engine::Scene& scene, const ShopStage& stage);

// The stage, then the controller's node with the scene's fader (which uncovers the scene on
// start) and the canvas with the balance box and an empty bar of ways out.
struct ShopSceneFrame {
    ScreenFader* fader = nullptr;
    ShopScreen::Frame frame;
};
ShopSceneFrame BuildShopFrame(engine::Scene& scene, const ShopStage& stage);

// The shop's controller on the frame's node, given the fader and the balance text.
template <typename Shop>
Shop* AddShopController(const ShopSceneFrame& f) {
    auto* shop = f.frame.root->AddComponent<Shop>();
    shop->fader = f.fader;
    shop->TextMoney = f.frame.money;
    return shop;
}

// A button's action: `action` of the shop, while the shop is there.
template <typename Shop>
std::function<void()> OnShop(Shop* shop, void (Shop::*action)()) {
    return [s = engine::Ref<Shop>(shop), action] {
        if (s)
            (s.get()->*action)();
    };
}

// A button of the bar of ways out.
struct ShopWayOut {
    const char* name;
    LangKey title;
    Icon icon;
    std::function<void()> onClick;
};
// The bar's buttons, from the left, each in a slot of equal width; then the message row under
// the balance (a refusal says why there), built last, over the rest.
void FinishShopFrame(const ShopScreen::Frame& frame, std::initializer_list<ShopWayOut> ways);

// The part of the screen the shop leaves to its 3D stage (the globe, the chest), with the stage
// camera framed into it so that the box of `corners` (world space) fills it: in portrait under
// the balance and down to `infoTop` above the bottom edge, where the shown item's info begins;
// in landscape the left half, the info standing in the right half (InRightHalf). Arrows at its
// sides page through the items, for those who would rather press than swipe.
engine::Node* BuildStage(engine::Scene& scene, const ShopScreen::Frame& frame,
                         std::vector<glm::vec3> corners, float infoTop,
                         std::function<void()> previous, std::function<void()> next);
// In landscape `node` (placed by the bottom edge's middle) stands in the right half, as high.
void InRightHalf(engine::Node* node);

void BuildPlanetShopScene(engine::Scene& scene);
void BuildBlockShopScene(engine::Scene& scene);
void BuildBoostShopScene(engine::Scene& scene);

}  // namespace game
