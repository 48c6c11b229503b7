/*
 * Builds a leaderboard view as a dialog over the loaded scene and takes it down again. Install
 * hands Present to the games service; Present removes a screen already open, pauses play, lays out
 * and fills the widgets, and then adds the component and gives it references to them. After that
 * the back key and the close button both lead to Close, which starts the fade and leaves the
 * removal to RemoveAfterFade. The flag closing_ ties these together: it lets Close run its course
 * once and hides a fading screen from Open.
 */
#include "session/LeaderboardScreen.h"

#include <fmt/format.h>

#include "core/CoreAudio.h"
#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "lang/PlanetTitle.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/PlayGamesScript.h"
#include "session/BackKey.h"
#include "session/UIController.h"
#include "ui/AnimPresets.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using namespace kit_names;

// In front of the play screen and its menus, behind the sponsor screen.
constexpr int kSortingOrder = 50;
const vec4 kDimText{1.0f, 1.0f, 1.0f, 0.7f};
// Rows of earlier bests under the best.
constexpr size_t kEarlierRows = 4;

}  // namespace

std::string LeaderboardScreen::FormatDay(const std::string& day) {
    return AutoLang::Day(day);
}

// Looks the pairs of scene and board up in reverse, from board to scene; if two scenes shared a
// board, the first pair met would give the title.
std::string LeaderboardScreen::PlanetOfLeaderboard(const std::string& leaderboardId) {
    for (const auto& [scene, board] : PlayGamesScript::LevelsId())
        if (board == leaderboardId)
            return PlanetTitle(scene);
    return leaderboardId;
}

// A closing screen stays in the scene until its fade is over, so it is passed over here. Present
// then lets it finish and builds the new one beside it instead of cutting the fade short.
LeaderboardScreen* LeaderboardScreen::Open() {
    engine::Application* app = engine::Application::instance();
    engine::Scene* scene = app ? app->scene() : nullptr;
    if (!scene)
        return nullptr;
    for (LeaderboardScreen* screen : scene->FindObjectsOfType<LeaderboardScreen>())
        if (!screen->closing_)
            return screen;
    return nullptr;
}

LeaderboardScreen* LeaderboardScreen::Present(const engine::LeaderboardView& view) {
    engine::Application* app = engine::Application::instance();
    engine::Scene* scene = app ? app->scene() : nullptr;
    if (!scene) {
        engine::Log::Warning("Leaderboard {}: no scene to show it in", view.leaderboardId);
        return nullptr;
    }
    // A second answer of the service (two taps before a slow sign-in came back) replaces the
    // first screen rather than stacking another one on it.
    if (LeaderboardScreen* open = Open())
        engine::Destroy(open->node());
    // Play stops behind the screen; over a paused level it changes nothing.
    if (auto* ui = scene->FindObjectOfType<UIController>())
        ui->PauseBehindScreen("the leaderboard opened");

    Node* root = scene->CreateNode("Leaderboard");
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    Node* screenNode = Kit::Stretched(root, "Screen");
    AnimPresets::PrepareFade(screenNode);
    // Starts transparent, so the dialog does not flash up at full strength before the animator
    // fades it in.
    screenNode->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;

    // The backdrop takes every touch, so nothing under the screen can be pressed.
    Node* back = Kit::Stretched(screenNode, "Backdrop", true);
    Kit::Panel(back, vec4(0.02f, 0.03f, 0.08f, 0.85f), Image::Shape::Rect);

    // Taller when it lists earlier bests.
    const size_t earlierCount = view.entries.empty() ? 0 : view.entries.size() - 1;
    // Portrait: one column, taller when it lists earlier bests. Landscape: the best on the left,
    // the earlier bests and the way out on the right.
    Node* dialog =
        Kit::Box(screenNode, "Dialog", Kit::kCentre, {0, 0}, {900, earlierCount ? 1400 : 1060});
    Kit::Landscape(dialog, Kit::kCentre, {0, 0}, {1640, 900});
    // Middles of the two landscape columns. Half of the 1640 wide dialog is 820, so each column's
    // middle lies 410 from the centre: a 760 wide widget on the left spans -790 to -30, and the
    // 800 wide list on the right spans 10 to 810.
    constexpr float kLeft = -410.0f, kRight = 410.0f;
    // Gives a widget its landscape place in the left column: x counts from the column's middle, y
    // and size pass through. The portrait place is the one given when the widget is made, so a
    // moved widget needs both changed.
    auto left = [](Node* n, glm::vec2 pos, glm::vec2 size) {
        Kit::Landscape(n, Kit::kTop, {kLeft + pos.x, pos.y}, size);
    };
    Kit::Panel(dialog, Kit::WithAlpha(Kit::kPanel, 0.98f), Image::Shape::RoundedRect, 48);
    left(Kit::AddIcon(dialog, "Trophy", Icon::Trophy, Kit::kGold, Kit::kTop, {0, -40}, {140, 140})
             ->node(),
         {0, -40}, {140, 140});
    left(Kit::Label(dialog, "Title", 64, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -200},
                    {840, 90}, LangKeys::MenuLeaderboard)
             ->node(),
         {0, -200}, {760, 90});
    Text* planet = Kit::Label(dialog, "Planet", 52, Kit::kGold, TextAlign::Center, Kit::kTop,
                              {0, -300}, {840, 76});
    left(planet->node(), {0, -300}, {760, 76});
    planet->SetText(PlanetOfLeaderboard(view.leaderboardId));

    Text* yourBest = Kit::Label(dialog, "YourBest", 42, kDimText, TextAlign::Center, Kit::kTop,
                                {0, -440}, {800, 60}, LangKeys::MenuYourBest);
    Text* best = Kit::Label(dialog, "BestScore", 130, Kit::kCyan, TextAlign::Center, Kit::kTop,
                            {0, -510}, {840, 150});
    // Shares its place with the best score. The branch on an empty view further down hides one or
    // the other, so the two do not overlap.
    Text* none = Kit::Label(dialog, "NoRecord", 42, Kit::kWhite, TextAlign::Center, Kit::kTop,
                            {0, -520}, {780, 130}, LangKeys::MenuNoRecordYet);
    none->wrap = true;
    Text* reached = Kit::Label(dialog, "ReachedOn", 38, kDimText, TextAlign::Center, Kit::kTop,
                               {0, -660}, {800, 54});
    left(yourBest->node(), {0, -440}, {760, 60});
    left(best->node(), {0, -510}, {760, 150});
    left(none->node(), {0, -520}, {720, 130});
    left(reached->node(), {0, -680}, {760, 54});

    // The earlier bests the best beat, one row each: the score, the day it was reached.
    Node* earlier = Kit::Box(dialog, "EarlierBests", Kit::kTop, {0, -750}, {800, 330});
    Kit::Landscape(earlier, Kit::kTop, {kRight, -60}, {800, 330});
    Kit::Label(earlier, "Title", 42, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, 0}, {800, 60},
               LangKeys::MenuEarlierBests);
    std::vector<engine::Ref<Text>> rows;
    // Makes all four rows whatever the view holds; entries past the fifth are not listed. The rows
    // start at -74, -138, -202 and -266, each 60 high with a gap of 4, so the last ends at 326
    // inside the box of 330.
    for (size_t i = 0; i < kEarlierRows; ++i) {
        const float y = -74.0f - 64.0f * static_cast<float>(i);
        const std::string name = fmt::format("Row{}", i);
        Node* row = Kit::Box(earlier, name.c_str(), Kit::kTop, {0, y}, {760, 60});
        Kit::Panel(row, vec4(1, 1, 1, 0.06f), Image::Shape::RoundedRect, 20)->raycastTarget = false;
        Text* score = Kit::Label(row, "Score", 44, Kit::kCyan, TextAlign::Left, Kit::kLeft, {20, 0},
                                 {400, 60});
        Text* day = Kit::Label(row, "Day", 38, kDimText, TextAlign::Right, Kit::kRight, {-20, 0},
                               {300, 60});
        // Entry 0 is the best, so row i shows entry i + 1. With three entries earlierCount is 2:
        // rows 0 and 1 show entries 1 and 2, rows 2 and 3 go inactive. An empty view counts as 0,
        // not as a wrapped size() - 1, so nothing is read past the end.
        if (i < earlierCount) {
            const engine::LeaderboardView::Entry& e = view.entries[i + 1];
            score->SetText(fmt::format("{}", e.score));
            day->SetText(FormatDay(e.date));
        } else {
            row->SetActive(false);
        }
        rows.push_back(score);
    }
    earlier->SetActive(earlierCount > 0);

    if (view.entries.empty()) {
        yourBest->node()->SetActive(false);
        best->node()->SetActive(false);
        reached->node()->SetActive(false);
    } else {
        // Relies on the view listing its entries best first; nothing is sorted here.
        const engine::LeaderboardView::Entry& top = view.entries.front();
        best->SetText(fmt::format("{}", top.score));
        none->node()->SetActive(false);
        const std::string day = FormatDay(top.date);
        // Without a known day the whole line goes, rather than a "Reached on" with nothing after
        // it.
        if (day.empty())
            reached->node()->SetActive(false);
        else
            reached->SetText(AutoLang::Fill(LangKeys::MenuReachedOn, {day}));
    }

    Kit::Landscape(Kit::Label(dialog, "KeptOnDevice", 34, kDimText, TextAlign::Center, Kit::kBottom,
                              {0, 200}, {800, 50}, LangKeys::MenuKeptOnDevice)
                       ->node(),
                   Kit::kBottom, {kRight, 200}, {760, 50});

    // Sits on the root node, so destroying the component's node takes the canvas, backdrop and
    // dialog with it.
    auto* screen = root->AddComponent<LeaderboardScreen>();
    // The handler holds a Ref and tests it, so a press does nothing once the screen is gone.
    Node* close = Kit::TextButton(dialog, "CloseBtn", LangKeys::MenuClose, Kit::kButton,
                                  Kit::kBottom, {0, 50}, {600, Kit::kTarget}, 52,
                                  [s = engine::Ref<LeaderboardScreen>(screen)] {
                                      if (s)
                                          s->Close();
                                  });
    Kit::Landscape(close, Kit::kBottom, {kRight, 50}, {600, Kit::kTarget});

    ShowHideStyle style;
    // The same length that RemoveAfterFade waits; a longer fade here would be cut off by the
    // removal.
    style.duration = kFadeSeconds;
    style.slide = {0, -60};
    // Only the dialog slides. The backdrop fades in place and keeps the whole screen covered.
    style.slidePath = "Dialog";
    style.switchInteractable = false;  // Close lets touches through at once
    auto* anim = screenNode->AddComponent<engine::Animator>(
        AnimPresets::ShowHideByBool("Open", false, style));
    // The animator was made with "Open" false, so setting it now plays the way in; Close sets the
    // same switch back for the way out.
    anim->SetBool("Open", true);

    screen->leaderboardId = view.leaderboardId;
    screen->planetTitle = planet;
    screen->bestScore = best;
    screen->reachedOn = reached;
    screen->earlierBests = std::move(rows);
    screen->noRecord = none->node();
    screen->group = screenNode->GetComponent<engine::CanvasGroup>();
    screen->animator_ = anim;
    engine::Log::Info("Leaderboard screen: {} ({}), {}", view.leaderboardId, planet->text(),
                      view.entries.empty() ? std::string("no score yet")
                                           : fmt::format("best {}", view.entries.front().score));
    return screen;
}

// The presenter returns nothing, so Present's result is dropped; without a scene the request ends
// with the warning in the log.
void LeaderboardScreen::Install(engine::LocalGamesService& service) {
    service.SetPresenter([](const engine::LeaderboardView& view) { Present(view); });
}

void LeaderboardScreen::Update() {
    if (!closing_ && BackKey::Pressed())
        Close();
}

// A second call during the fade returns early, so there is one click sound and one removal.
void LeaderboardScreen::Close() {
    if (closing_)
        return;
    closing_ = true;
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    // The screen under it takes touches again at once, while this one fades.
    if (group)
        group->blocksRaycasts = false;
    if (animator_)
        animator_->SetBool("Open", false);
    engine::Log::Info("Leaderboard screen closed: {}", leaderboardId);
    StartSequence(RemoveAfterFade());
}

engine::Sequence LeaderboardScreen::RemoveAfterFade() {
    // Real time: the fade runs the same whatever the game's clock does.
    co_await engine::RealSeconds(kFadeSeconds);
    // Destroys the node this component sits on, so it must stay the last step: no member may be
    // used after it.
    engine::Destroy(node());
}

}  // namespace game
