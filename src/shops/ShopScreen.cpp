/*
 * Builds the shared widgets of the shop screens and holds their money rules, swipe and key
 * handling and ways out. The functions are static and keep no state of their own: the caller owns
 * the shown and the real balance and the leaving flag, and passes them in. A shop calls
 * StartBalance once, then ChaseBalance on each fixed step, and lets CanPay decide before it calls
 * StorePurchase.
 */
#include "shops/ShopScreen.h"

#include <fmt/format.h>
#include <cmath>

#include "core/CoreAudio.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Saturate.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/BackKey.h"
#include "session/CoinBurst.h"
#include "session/ScreenFader.h"
#include "session/StartScene.h"
#include "ui/IconImage.h"
#include "ui/Tooltips.h"
#include "ui/WidgetKit.h"

namespace game {

using Kit = WidgetKit;

namespace {
// The bar of ways out: the portrait reference's width less the margins.
constexpr float kNavWidth = 1080.0f - 2.0f * WidgetKit::kEdge;
}  // namespace

ShopScreen::Frame ShopScreen::Build(engine::Node* root) {
    Frame f;
    f.root = root;
    root->AddComponent<engine::Canvas>();
    engine::Node* money = Kit::Box(root, "Money", Kit::kTop, {0, -40}, {560, 130});
    Kit::Panel(money, Kit::kPanel, engine::Image::Shape::RoundedRect, 44);
    // The burst is put on the coin's own node, so the coins start there; SpendCoins later finds it
    // by its type.
    Kit::AddIcon(money, "Coin", Icon::Coin, Kit::kGold, Kit::kLeft, {44, 0}, {76, 76})
        ->node()
        ->AddComponent<CoinBurst>()
        ->emissionRate = 36.0f;
    f.money = Kit::Label(money, "TextMoney", 56, Kit::kGold, engine::TextAlign::Center,
                         Kit::kCentre, {40, 0}, {400, 100});
    // A placeholder until StartBalance writes the real balance.
    f.money->SetText("0");
    f.navBar = Kit::Box(root, "NavBar", Kit::kBottom, {0, Kit::kEdge}, {kNavWidth, 190});
    Kit::Panel(f.navBar, Kit::kPanel, engine::Image::Shape::RoundedRect, 44);
    return f;
}

engine::Node* ShopScreen::NavButton(const Frame& frame, const char* name, const LangKey& title,
                                    Icon icon, int slot, int slots, std::function<void()> onClick) {
    const float width = kNavWidth / static_cast<float>(slots);
    // x is the middle of the slot, measured from the middle of the bar. With three slots the
    // buttons sit at minus a third of the bar's width, 0 and plus a third; each is 30 narrower
    // than its slot, which leaves the gaps.
    const float x = -0.5f * kNavWidth + width * (static_cast<float>(slot) + 0.5f);
    return Kit::BarButton(frame.navBar, name, title, icon, {x, 0}, {width - 30.0f, 160},
                          std::move(onClick))
        .node;
}

void ShopScreen::SayNotEnoughMoney() {
    Tooltips::Say(AutoLang::getText(LangKeys::TooltipsNotEnoughMoney), 1.5f);
}

void ShopScreen::SpendCoins() {
    // The burst sits on the balance's coin and flies from it.
    if (auto* burst = engine::FindObjectOfType<CoinBurst>())
        burst->Play();
}

float ShopScreen::ReadBalance() {
    PrefKeys::Money.StoreFallbackIfMissing();
    return PrefKeys::Money.Get();  // logs a broken balance and reads it as 0
}

bool ShopScreen::CanPay(float balance, std::int32_t price) {
    if (!std::isfinite(balance))
        return false;
    // In double: the whole part of any float balance and any price are exact there.
    return std::trunc(static_cast<double>(balance)) - static_cast<double>(price) >= 0.0;
}

void ShopScreen::StorePurchase(std::string_view key, std::string value, float balance) {
    engine::Prefs::Commit({{key, std::move(value)}, {PrefKeys::Money, balance}});
}

void ShopScreen::StartBalance(float& shown, float& target, engine::Text* text) {
    shown = target = ReadBalance();
    if (text)
        text->SetText(BalanceText(shown));
}

void ShopScreen::HideBuyButton(engine::Image* underline, engine::Image* button,
                               engine::Text* label) {
    if (underline)
        underline->SetFillAmount(0.0f);
    // Only the alpha changes, so the button keeps its tint, while the label below is also reset to
    // white and loses the red of a price that was too high.
    if (button)
        button->SetAlpha(0.0f);
    if (label)
        label->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

void ShopScreen::ChaseBalance(float& shown, float target, engine::Text* text) {
    // The step shrinks with the gap: from 500 towards 350 the first one is 7.5, giving 492.5, and
    // the next 7.125.
    shown += (target - shown) * 0.05f;
    if (text)
        text->SetText(BalanceText(shown));
}

std::string ShopScreen::BalanceText(float shown) {
    // The 0.7 lets the text settle although the chase only creeps up on its target. Falling to
    // 350, it reads 350 once the value is below 350.3; rising to 350, it does so from about 349.3.
    // The cast saturates, so a huge balance shows the largest number the type holds.
    return fmt::format("{}", engine::SaturatingCast<long long>(static_cast<double>(shown) + 0.7));
}

std::string ShopScreen::LevelToGoBack() {
    return StartScene::LevelToOpen();
}

void ShopScreen::LoadNow(const std::string& scene) {
    if (auto* app = engine::Application::instance())
        app->LoadScene(scene);
}

bool ShopScreen::BackKeyGoesBack() {
    if (!BackKey::Held())
        return false;
    // Runs again in each frame in which the key is held and the caller asks; the result tells the
    // caller to skip the rest of its update.
    LoadNow(LevelToGoBack());
    return true;
}

void ShopScreen::FollowSwipes(float threshold, const std::function<void(bool next)>& move) {
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Moved)
            continue;
        // A move of exactly the threshold does not count. A long swipe calls move in every frame
        // it is fast enough, so the callee has to refuse repeats, as ShopBlockContr does through
        // CanSwap.
        if (t.deltaPosition.x > threshold)
            move(false);
        else if (t.deltaPosition.x < -threshold)
            move(true);
    }
}

std::function<bool(engine::UiFocus::Direction)> ShopScreen::CarouselKeys(
    std::function<void()> previous, std::function<void()> next) {
    // True means the key was used up. An empty callback falls through to false, just like up and
    // down.
    return [previous = std::move(previous), next = std::move(next)](engine::UiFocus::Direction d) {
        if (d == engine::UiFocus::Direction::Left && previous) {
            previous();
            return true;
        }
        if (d == engine::UiFocus::Direction::Right && next) {
            next();
            return true;
        }
        return false;
    };
}

void ShopScreen::BackToGame(bool& leaving, ScreenFader* fader, bool click) {
    if (leaving)
        return;
    // Set before the fade begins, so a second press while it runs cannot start another one.
    leaving = true;
    if (click)
        CoreAudio::PlayAudio(SoundEffect::Click, false);
    ScreenFader::FadeToScene(fader, LevelToGoBack());
}

void ShopScreen::ToShop(bool& leaving, const char* shop, bool click) {
    if (leaving)
        return;
    leaving = true;
    if (click)
        CoreAudio::PlayAudio(SoundEffect::Click, false);
    LoadNow(shop);
}

}  // namespace game
