/*
 * Builds the sponsor screen out of widgets and carries one viewing from its first picture to its
 * answer. Install gives Present to the local video service; Present makes the node tree, keeps the
 * forced outcome and the callback in the component and returns while the viewing still runs. From
 * then on Update adds up the time and either redraws through Animate or closes through End, which
 * Skip reaches too. The stored callback is called in End alone, and ended_ keeps later frames and
 * presses from answering again.
 */
#include "services/SponsorScreen.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "lang/LangKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using namespace kit_names;

// In front of the play screen and every menu.
constexpr int kSortingOrder = 100;
constexpr int kCoins = 3;
// The coins circle the cube, clear of it at its largest and of the slogan under it.
constexpr vec2 kCubeAt{0.0f, 40.0f};
// A 100-unit coin centred on this orbit spans 235 to 335 units from the cube's middle. The cube is
// 260 wide and swells by 6%, so its corners reach about 195 if the icon fills its box.
constexpr float kOrbit = 285.0f;

}  // namespace

// Without an application there is nowhere to build the screen: `done` then gets Failed before this
// returns, and the result is null. Otherwise the answer comes later, from End.
SponsorScreen* SponsorScreen::Present(Outcome forced, engine::RewardedVideo::Done done) {
    engine::Application* app = engine::Application::instance();
    if (!app) {
        if (done)
            done(engine::ShowResult::Failed);
        return nullptr;
    }
    Node* root = app->persistent().CreateNode("SponsorScreen");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // The backdrop takes every touch, so nothing under the screen can be pressed.
    Node* back = Kit::Stretched(root, "Backdrop", true);
    Kit::Panel(back, vec4(0.03f, 0.04f, 0.09f, 1.0f), Image::Shape::Rect);

    // Portrait: the title over the card, the hint and the countdown under it. Landscape: the
    // card on the left half, the title, the hint and the countdown on the right.
    constexpr float kRightHalf = 480.0f;
    Node* title = Kit::Label(root, "Title", 64, Kit::kWhite, TextAlign::Center, Kit::kTop,
                             {0, -160}, {1000, 100}, LangKeys::MenuVideoTitle)
                      ->node();
    Kit::Landscape(title, Kit::kTop, {kRightHalf, -160}, {800, 100});

    // The sponsor's card: the game's own cube with coins circling it.
    Node* cardNode = Kit::Box(root, "Card", Kit::kCentre, {0, 90}, {860, 860});
    Kit::Landscape(cardNode, Kit::kCentre, {-kRightHalf, 0}, {860, 860});
    Kit::Panel(cardNode, Kit::WithAlpha(Kit::kButton, 1.0f), Image::Shape::RoundedRect, 60);
    Kit::Label(cardNode, "Slogan", 46, Kit::kGold, TextAlign::Center, Kit::kBottom, {0, 40},
               {800, 70}, LangKeys::MenuVideoSlogan);
    Node* cube = Kit::Box(cardNode, "Cube", Kit::kCentre, kCubeAt, {260, 260});
    auto* cubeIcon = cube->AddComponent<IconImage>();
    cubeIcon->icon = Icon::Cube;
    cubeIcon->color = Kit::kCyan;
    cubeIcon->raycastTarget = false;

    auto* screen = root->AddComponent<SponsorScreen>();
    screen->card = cube;
    for (int i = 0; i < kCoins; ++i) {
        const std::string name = fmt::format("Coin{}", i);
        screen->coins.push_back(Kit::AddIcon(cardNode, name.c_str(), Icon::Coin, Kit::kGold,
                                             Kit::kCentre, {0, 0}, {100, 100})
                                    ->node());
    }

    Node* hint = Kit::Label(root, "Hint", 44, vec4(1, 1, 1, 0.85f), TextAlign::Center, Kit::kBottom,
                            {0, 460}, {960, 90}, LangKeys::MenuVideoHint)
                     ->node();
    Kit::Landscape(hint, Kit::kCentre, {kRightHalf, 60}, {800, 90});

    // The countdown: the seconds left inside a ring that empties.
    Node* ringNode = Kit::Box(root, "Countdown", Kit::kBottom, {0, 250}, {170, 170});
    Kit::Landscape(ringNode, Kit::kCentre, {kRightHalf, -130}, {170, 170});
    Image* ringImage = Kit::Panel(ringNode, Kit::kGold, Image::Shape::Ring);
    ringImage->lineWidth = 14;
    ringImage->fillMethod = Image::FillMethod::Radial;
    ringImage->raycastTarget = false;
    screen->ring = ringImage;
    screen->countdown = Kit::Label(ringNode, "Seconds", 80, Kit::kWhite, TextAlign::Center,
                                   Kit::kCentre, {0, 0}, {150, 110});

    // The handler keeps a Ref and tests it before the call, rather than holding a bare pointer to
    // a component that End destroys.
    Node* skip = Kit::TextButton(root, "SkipBtn", LangKeys::MenuVideoSkip, Kit::kButton,
                                 Kit::kBottomRight, {-40, 80}, {320, Kit::kTarget}, 48,
                                 [s = engine::Ref<SponsorScreen>(screen)] {
                                     if (s)
                                         s->Skip();
                                 });
    // Hidden until Update finds canSkip() true.
    skip->SetActive(false);
    screen->skipButton = skip;

    screen->forced_ = forced;
    screen->done_ = std::move(done);
    // Draws the state at zero seconds at once: with the default duration a full ring, a 5 and the
    // coins spread on their orbit instead of piled at the card's centre, where they were created.
    screen->Animate();
    engine::Log::Info("Sponsor screen: {} s, skip after {} s", screen->duration, screen->skipAfter);
    return screen;
}

void SponsorScreen::Install(engine::LocalRewardedVideo& service) {
    service.SetPresenter(
        [](Outcome forced, engine::RewardedVideo::Done done) { Present(forced, std::move(done)); });
}

// The end is tested before the skip, so one long frame that passes both skipAfter and duration
// counts as Finished, even with a forced Skip.
void SponsorScreen::Update() {
    if (ended_)
        return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ >= duration) {
        End(engine::ShowResult::Finished);
        return;
    }
    if (canSkip()) {
        if (skipButton && !skipButton->activeSelf())
            skipButton->SetActive(true);
        if (forced_ == Outcome::Skip) {
            Skip();
            return;
        }
    }
    Animate();
}

// Everything here is computed from elapsed_ alone, so uneven frames add no drift. The seconds are
// rounded up: 4.2 s left shows 5, and 0 appears only when no time is left.
void SponsorScreen::Animate() {
    const float left = std::max(0.0f, duration - elapsed_);
    if (countdown)
        countdown->SetText(fmt::format("{}", static_cast<int>(std::ceil(left))));
    if (ring)
        ring->SetFillAmount(duration > 0.0f ? left / duration : 0.0f);
    // Swings between 0.94 and 1.06, one beat in about 1.26 s (2π / 5).
    const float beat = 1.0f + 0.06f * std::sin(elapsed_ * 5.0f);
    if (card)
        card->SetLocalScale({beat, beat, 1.0f});
    for (size_t i = 0; i < coins.size(); ++i) {
        // The coins share the circle evenly: with three, they stand 120 degrees apart, and a full
        // turn takes about 3.9 s (2π / 1.6).
        const float a = elapsed_ * 1.6f + 6.2831853f * static_cast<float>(i) / coins.size();
        if (coins[i])
            if (auto* rt = coins[i]->GetComponent<engine::RectTransform>())
                rt->anchoredPosition = kCubeAt + vec2(std::cos(a), std::sin(a)) * kOrbit;
    }
}

void SponsorScreen::Skip() {
    if (!ended_ && canSkip())
        End(engine::ShowResult::Skipped);
}

// ended_ is set before the callback runs, so a Skip called from inside it does nothing. The
// callback is then dropped, and the node goes last, taking the whole screen with it.
void SponsorScreen::End(engine::ShowResult result) {
    ended_ = true;
    engine::Log::Info("Sponsor screen ended: {} after {:.1f} s", engine::ShowResultName(result),
                      elapsed_);
    if (done_)
        done_(result);
    done_ = nullptr;
    engine::Destroy(node());
}

}  // namespace game
