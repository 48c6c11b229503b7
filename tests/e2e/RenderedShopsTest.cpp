// The shops' 3D stages drawn offscreen: the planet shop's globe stands out from the sky, and the
// skin shop's chest shows its wood with the skin model above it in the model's own colours.

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioResources.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "platform/engine/Application.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePresenter.h"
#include "scenes/Scenes.h"
#include "shops/LevelShop.h"
#include "shops/ShopBlockContr.h"

namespace {

glm::vec3 Pixel(const engine::CapturedImage& img, glm::vec3 screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, img.width - 1);
    const int y = std::clamp(img.height - 1 - static_cast<int>(screen.y), 0, img.height - 1);
    const size_t i = static_cast<size_t>((y * img.width + x) * 3);
    return glm::vec3(img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]) / 255.0f;
}

class RenderedShops : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DisplayConfig config;
        config.offscreen = true;
        config.width = 540;
        config.height = 960;
        std::string error;
        display = engine::Display::Create(config, &error);
        if (!display)
            GTEST_SKIP() << "no offscreen GL context: " << error;
        renderer = engine::CreateGLRenderer(*display, &error);
        ASSERT_TRUE(renderer) << error;
        engine::Input::SetScreenSize(renderer->Width(), renderer->Height());
        ASSERT_TRUE(game::AuthoredData::loaded() || game::LoadAuthoredData(&error)) << error;
        game::RegisterCoreResources();
        game::RegisterAudioResources();
        game::RegisterShopScenes();
        presenter = std::make_unique<engine::ScenePresenter>(*renderer);
        app.SetPresenter(presenter.get());
    }
    // Opens the scene, waits for the fader and the opening motions, and draws one frame.
    engine::CapturedImage Shot(const char* scene) {
        app.LoadSceneNow(scene);
        for (int i = 0; i < 120; ++i)
            app.RunFrame();
        engine::CapturedImage img;
        EXPECT_TRUE(engine::ScreenCapture::Capture(img));
        camera = app.scene()->FindObjectOfType<engine::Camera>();
        return img;
    }
    glm::vec3 At(const engine::CapturedImage& img, glm::vec3 world) const {
        return Pixel(img, camera->WorldToScreenPoint(world, 540.0f, 960.0f));
    }

    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::ScenePresenter> presenter;
    engine::Application app;
    engine::Camera* camera = nullptr;
};

TEST_F(RenderedShops, TheGlobeStandsOutFromTheSky) {
    const engine::CapturedImage img = Shot("PlanetShop");
    auto* shop = app.scene()->FindObjectOfType<game::LevelShop>();
    ASSERT_NE(shop, nullptr);
    const glm::vec3 centre = shop->SelectPlanet->position();
    const glm::vec3 globe = At(img, centre);
    // Up and to the left of the globe, clear of it and of the widgets: the sky, nearly as high.
    const glm::vec3 sky = At(img, centre + glm::vec3(-4.5f, 3.8f, 0.0f));
    EXPECT_GT(glm::length(globe - sky), 0.25f)
        << "globe " << globe.r << " " << globe.g << " " << globe.b << ", sky " << sky.r << " "
        << sky.g << " " << sky.b;
}

TEST_F(RenderedShops, TheChestShowsItsWoodAndTheModelItsColours) {
    const engine::CapturedImage img = Shot("BlockShop");
    auto* shop = app.scene()->FindObjectOfType<game::ShopBlockContr>();
    ASSERT_NE(shop, nullptr);
    engine::Node* front = app.scene()->FindNode("Front");
    ASSERT_NE(front, nullptr);
    const glm::vec3 wood = At(img, front->position() + glm::vec3(0.0f, 0.0f, -0.25f));
    EXPECT_GT(wood.r, wood.g);
    EXPECT_GT(wood.g, wood.b);
    EXPECT_GT(wood.r - wood.b, 0.2f)
        << "the front of the chest shows " << wood.r << " " << wood.g << " " << wood.b;
    // The shown model: its cubes are drawn, in colours of their own.
    ASSERT_TRUE(shop->blockParent && shop->blockParent->childCount() == 1);
    engine::Node* model = shop->blockParent->child(0);
    int distinct = 0;
    for (engine::Node* cube : model->children())
        if (glm::length(At(img, cube->position()) - wood) > 0.2f)
            ++distinct;
    EXPECT_GE(distinct, 1);
}

}  // namespace
