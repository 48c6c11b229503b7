// The three shop scenes. Each has its fader on the controller's node, uncovered when it starts.

#include "lang/LangKeys.h"
#include "platform/engine/Application.h"
#include "scenes/Scenes.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "shops/ShopScreen.h"

namespace game {
namespace {
void BuildShop(engine::Scene& scene, const LangKey& title) {
    engine::Node* root = scene.CreateNode("ShopController");
    auto* fader = root->AddComponent<ScreenFader>();
    fader->fadeState = FadeState::Stop;
    fader->fadeSpeed = 3.0f;
    ShopScreen::Build(root, title)->fader = fader;
}
}  // namespace

void RegisterShopScenes() {
    using engine::Application;
    Application::RegisterScene(SceneNameConstants::PlanetShop,
                               [](engine::Scene& s) { BuildShop(s, LangKeys::MenuPlanets); });
    Application::RegisterScene(SceneNameConstants::BlockShop,
                               [](engine::Scene& s) { BuildShop(s, LangKeys::MenuBlocks); });
    Application::RegisterScene(SceneNameConstants::BoostShop,
                               [](engine::Scene& s) { BuildShop(s, LangKeys::MenuBoosts); });
}

}  // namespace game
