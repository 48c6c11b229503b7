#include "shops/ShopScreen.h"

#include <fmt/format.h>
#include <cmath>

#include "lang/AutoLang.h"
#include "persistence/PrefKeys.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/storage/Prefs.h"
#include "session/StartScene.h"

namespace game {
namespace {
float ScreenW() {
    return static_cast<float>(engine::Input::screenWidth());
}
float ScreenH() {
    return static_cast<float>(engine::Input::screenHeight());
}
// Sizes are authored for a 1080 x 1920 portrait screen.
float Scale() {
    return std::min(ScreenW() / 1080.0f, ScreenH() / 1920.0f);
}

bool Inside(const engine::GuiRect& r, glm::vec2 bottomLeftPoint) {
    float x = bottomLeftPoint.x, y = ScreenH() - bottomLeftPoint.y;
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}
}  // namespace

void ShopScreen::Start() {
    if (!fader)
        fader = GetComponent<ScreenFader>();
    if (fader)
        fader->fadeState = FadeState::Out;
    if (!engine::Prefs::HasKey(PrefKeys::Money))
        engine::Prefs::SetFloat(PrefKeys::Money, 0.0f);
    money_ = engine::Prefs::GetFloat(PrefKeys::Money, 0.0f);
}

void ShopScreen::BackToGame() {
    if (leaving_)
        return;
    leaving_ = true;
    ScreenFader::FadeToScene(fader.get(), StartScene::LevelToOpen());
}

engine::GuiRect ShopScreen::BackButtonRect() const {
    float s = Scale();
    return {ScreenW() * 0.5f - 220.0f * s, ScreenH() - 320.0f * s, 440.0f * s, 160.0f * s};
}

void ShopScreen::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        if (auto* app = engine::Application::instance())
            app->LoadScene(StartScene::LevelToOpen());
        return;
    }
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Ended && Inside(BackButtonRect(), t.position))
            BackToGame();
}

void ShopScreen::OnGui() {
    using engine::Gui;
    float s = Scale();
    float w = ScreenW();
    Gui::DrawRect({0, 0, w, ScreenH()}, {0.06f, 0.09f, 0.17f, 1.0f});
    Gui::DrawText({0, 160 * s, w, 120 * s}, AutoLang::getText(title_), 96 * s, {1, 1, 1, 1},
                  engine::TextAlign::Center, true);
    Gui::DrawRect({w * 0.5f - 300 * s, 330 * s, 600 * s, 120 * s}, {0.08f, 0.11f, 0.19f, 0.8f},
                  40 * s);
    Gui::DrawCircle({w * 0.5f - 200 * s, 390 * s}, 36 * s, {1.0f, 0.78f, 0.2f, 1.0f});
    Gui::DrawText({w * 0.5f - 140 * s, 340 * s, 420 * s, 100 * s},
                  fmt::format("{}", static_cast<int>(std::floor(money_ + 0.7f))), 64 * s,
                  {1.0f, 0.84f, 0.3f, 1.0f}, engine::TextAlign::Left, true);
    engine::GuiRect back = BackButtonRect();
    Gui::DrawRect(back, {0.18f, 0.62f, 0.36f, 1.0f}, 40 * s);
    Gui::DrawText(back, AutoLang::getText(LangKeys::MenuBack), 64 * s, {1, 1, 1, 1},
                  engine::TextAlign::Center, true);
}

}  // namespace game
