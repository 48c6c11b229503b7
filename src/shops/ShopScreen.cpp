#include "shops/ShopScreen.h"

#include <fmt/format.h>
#include <cmath>

#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Saturate.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "session/BackKey.h"
#include "session/StartScene.h"
#include "ui/WidgetKit.h"

namespace game {

ShopScreen* ShopScreen::Build(engine::Node* root, const LangKey& title) {
    using engine::TextAlign;
    using Kit = WidgetKit;
    root->AddComponent<engine::Canvas>();
    Kit::Panel(Kit::Stretched(root, "Backdrop", true), Kit::kBackdrop, engine::Image::Shape::Rect);
    Kit::Label(root, "Title", 96, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -160}, {1080, 120},
               title);
    engine::Node* money = Kit::Box(root, "Money", Kit::kTop, {0, -330}, {600, 120});
    Kit::Panel(money, Kit::kPanel, engine::Image::Shape::RoundedRect, 40);
    Kit::AddIcon(money, "Coin", Icon::Coin, Kit::kGold, Kit::kLeft, {64, 0}, {72, 72});
    auto* shop = root->AddComponent<ShopScreen>();
    shop->moneyText = Kit::Label(money, "MoneyText", 64, Kit::kGold, TextAlign::Left, Kit::kLeft,
                                 {160, 0}, {420, 100});
    Kit::TextButton(
        root, "BackButton", LangKeys::MenuBack, Kit::kGreen, Kit::kBottom, {0, 160}, {440, 160}, 64,
        [s = engine::Ref<ShopScreen>(shop)] {
            if (s)
                s->BackToGame();
        },
        40);
    return shop;
}

void ShopScreen::Start() {
    if (!fader)
        fader = GetComponent<ScreenFader>();
    if (fader)
        fader->fadeState = FadeState::Out;
    if (!engine::Prefs::HasKey(PrefKeys::Money))
        engine::Prefs::SetFloat(PrefKeys::Money, 0.0f);
    const float money = PrefKeys::GetMoney();
    if (moneyText)
        moneyText->SetText(fmt::format("{}", engine::SaturatingCast<long long>(money + 0.7)));
}

void ShopScreen::BackToGame() {
    if (leaving_)
        return;
    leaving_ = true;
    ScreenFader::FadeToScene(fader.get(), StartScene::LevelToOpen());
}

void ShopScreen::Update() {
    if (BackKey::Pressed())
        if (auto* app = engine::Application::instance())
            app->LoadScene(StartScene::LevelToOpen());
}

}  // namespace game
