#include "scenes/PlayScreen.h"

#include <functional>
#include <string>

#include "core/CoreAudio.h"
#include "input/ControlSchemes.h"
#include "input/SettingsPanel.h"
#include "lang/LangKeys.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FloatingLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "session/CoinBurst.h"
#include "session/CommandRelay.h"
#include "session/DailySession.h"
#include "session/DownMenuButtons.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/GameOverPanel.h"
#include "session/GameOverScreen.h"
#include "session/GameText.h"
#include "session/PreviewFrame.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/ShopBtnSubMenu.h"
#include "session/Stars.h"
#include "session/StarsRequired.h"
#include "session/TutorialLauncher.h"
#include "session/UIController.h"
#include "ui/AnimPresets.h"
#include "ui/ConfirmDialog.h"
#include "ui/IconImage.h"
#include "ui/Tooltips.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using namespace kit_names;

const vec4 kDimText = Kit::kDimText;
// The second row of the HUD, under the pills of the money and the clock.
constexpr float kBelowTopBar = Kit::kEdge + 130.0f + 20.0f;
// The camera turns at the sides of portrait's play screen: their bottom and top over the bottom
// quarter.
constexpr float kCameraTurnsBottom = 40.0f, kCameraTurnsTop = kCameraTurnsBottom + 150.0f;
// The score's pill in the middle of the second row and the next-piece frame at its right.
constexpr float kScoreHeight = 108.0f;
constexpr float kNextFrameWidth = 256.0f, kNextFrameHeight = 230.0f;

// A labelled button of a bar, shown and hidden as an element of the bar.
ElementUI* BarElement(Node* parent, const char* name, const LangKey& title, Icon icon, vec2 pos,
                      vec2 size, std::function<void()> onClick) {
    const Kit::BarButtonParts parts =
        Kit::BarButton(parent, name, title, icon, pos, size, std::move(onClick));
    auto* element = parts.node->AddComponent<ElementUI>();
    element->icon = parts.icon;
    element->title = parts.title;
    return element;
}

// Money on a pill in the top-left corner, the clock on one in the top-right corner, the score
// under them (in the middle in portrait, under the money in landscape), and the coin burst.
// Returns the clock's pill, which the game-over panel hides.
Node* BuildCounters(Node* root, SessionCounters* counters) {
    Node* bar = Kit::Box(root, "TopBar", Kit::kTopLeft, {Kit::kEdge, -Kit::kEdge}, {520, 130});
    Kit::Panel(bar, Kit::kPanel, Image::Shape::RoundedRect, 40);
    Node* coin =
        Kit::AddIcon(bar, "Coin", Icon::Coin, Kit::kGold, Kit::kLeft, {30, 0}, {72, 72})->node();
    counters->TextMoney = Kit::Label(bar, "TextMoney", 56, Kit::kGold, TextAlign::Left, Kit::kLeft,
                                     {120, 0}, {370, 100});
    counters->TextMoney->SetText("0");

    Node* clockGroup =
        Kit::Box(root, "Clock", Kit::kTopRight, {-Kit::kEdge, -Kit::kEdge}, {400, 130});
    Kit::Panel(clockGroup, Kit::kPanel, Image::Shape::RoundedRect, 40);
    Kit::AddIcon(clockGroup, "Icon", Icon::Clock, Kit::kWhite, Kit::kLeft, {36, 0}, {64, 64});
    Text* clock = Kit::Label(clockGroup, "TimeToEnd", 64, Kit::kWhite, TextAlign::Right,
                             Kit::kRight, {-36, 0}, {250, 100});
    clock->node()->AddComponent<engine::Animator>(
        AnimPresets::Pulse("Alert", Kit::kWhite, Kit::kRed, 0.8f, 1.15f));
    counters->timeToEndText = clock;

    // The score on a dark pill of its own: bare, it fades into grey road and snow.
    Node* scoreBack = Kit::Box(root, "Score", Kit::kTop, {0, -kBelowTopBar}, {380, kScoreHeight});
    Kit::Landscape(scoreBack, Kit::kTopLeft, {Kit::kEdge, -kBelowTopBar}, {380, kScoreHeight});
    Kit::Panel(scoreBack, Kit::kPanel, Image::Shape::RoundedRect, 54)->raycastTarget = false;
    counters->TextScore = Kit::Label(scoreBack, "TextScore", 72, Kit::kCyan, TextAlign::Center,
                                     Kit::kCentre, {0, 0}, {350, 104});
    counters->TextScore->SetText("0");
    counters->GoldParticleSys = coin->AddComponent<CoinBurst>();  // coins fly from the coin
    return clockGroup;
}

// The part of the screen kept free for the well, which the camera is framed into (ViewFraming).
// Portrait: a column between the camera turns at the sides, from just above the bottom quarter
// (where swipes roll the piece) to below the next-piece frame; above the camera turns, the whole
// width; and in the middle, up to the score, between the money's column and the next-piece
// frame. The well seen from above is wider at the top (the waiting piece, nearer the eye) than
// at the floor, and where new pieces appear is over its middle. Landscape: between the columns of
// the HUD at the sides, from just above the bottom quarter to the top.
Node* BuildWellArea(Node* root) {
    constexpr float kTop = kBelowTopBar + kNextFrameHeight + 20;
    constexpr float kUnderScore = kBelowTopBar + kScoreHeight + 20;
    constexpr float kMiddleHalf = 540 - (Kit::kEdge + kNextFrameWidth + 20);
    const auto landscape =
        engine::RectPlacement::Stretched({0, 0.25f}, {1, 1}, {570, 20}, {570, Kit::kEdge});
    const auto area = [&](const char* name, vec2 min, vec2 max, vec2 fromMin, vec2 fromMax) {
        auto* rt = engine::RectTransform::Create(root, name);
        rt->Stretch(min, max, fromMin, fromMax);
        rt->landscape = landscape;
        rt->node()->AddComponent<engine::KeepClear>();
        return rt->node();
    };
    Node* column = area("WellArea", {0, 0.25f}, {1, 1}, {200, 20}, {200, kTop});
    area("WellAreaAbove", {0, 0.25f}, {1, 1}, {Kit::kEdge, kCameraTurnsTop + 20},
         {Kit::kEdge, kTop});
    area("WellAreaTop", {0.5f, 1}, {0.5f, 1}, {-kMiddleHalf, -kTop}, {-kMiddleHalf, kUnderScore});
    return column;
}

// The next-piece frame; the preview camera draws into it.
Node* BuildNextFrame(Node* root, engine::Camera* previewCamera) {
    Node* frame = Kit::Box(root, "NextFrame", Kit::kTopRight, {-Kit::kEdge, -kBelowTopBar},
                           {kNextFrameWidth, kNextFrameHeight});
    Image* outline = Kit::Panel(frame, vec4(1, 1, 1, 0.55f), Image::Shape::RoundedRect, 24);
    outline->outline = true;
    outline->lineWidth = 4;
    outline->raycastTarget = false;
    // The caption on a dark band at the frame's foot, readable over any sky; the piece turns in
    // the part above it.
    Node* view = Kit::Box(frame, "View", Kit::kTop, {0, 0}, {256, 172});
    view->AddComponent<PreviewFrame>()->camera = previewCamera;
    Node* caption = Kit::Box(frame, "Caption", Kit::kBottom, {0, 5}, {246, 54});
    Kit::Panel(caption, Kit::WithAlpha(Kit::kPanel, 0.85f), Image::Shape::RoundedRect, 20)
        ->raycastTarget = false;
    Kit::Label(caption, "Next", 40, Kit::kWhite, TextAlign::Center, Kit::kCentre, {0, 0}, {234, 52},
               LangKeys::MenuNext)
        ->caption = true;
    return frame;
}

// Restart, offered in the pause menu: an icon over its title, like the buttons of the bottom bar.
// It is built after the touch-to-play layer, which covers the whole screen, so that a touch on it
// reaches the button; while hidden it takes no touches at all.
void BuildReloadButton(Node* root, SessionMenus* menus) {
    // Under the money in portrait; in landscape the score is there, and it goes under that.
    Node* reload =
        Kit::Box(root, "ReloadButton", Kit::kTopLeft, {Kit::kEdge, -kBelowTopBar}, {190, 190});
    Kit::Landscape(reload, Kit::kTopLeft, {Kit::kEdge, -kBelowTopBar - 128}, {190, 190});
    Kit::BarButton(reload, "Button", LangKeys::MenuRestart, Icon::Restart, {0, 0}, {190, 190},
                   [menus] { menus->AskRestart(); });
    AnimPresets::PrepareHidden(reload);
    reload->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("StartPlay", false));
    menus->ReloadButton = reload;
}

// Camera turns, the active scheme's controls and the boost slots, shown while playing. The
// camera turns stand at the sides above the bottom quarter (where swipes roll the piece), the
// boost slots in a row above the thumb controls; in landscape, where the bottom quarter is low,
// the turns stand higher, clear of the arrows a tutorial page puts over the controls below them.
void BuildPlayControls(Node* root, UIController* ui) {
    SessionMenus* menus = ui->menus.get();
    CommandRelay* commands = ui->commands.get();
    menus->LeftCam = Kit::RoundButton(root, "LeftCam", Icon::CameraLeft, Kit::kBottomLeft, {0, 0},
                                      150, [commands] { commands->RotateCamera(true); });
    menus->RightCam = Kit::RoundButton(root, "RightCam", Icon::CameraRight, Kit::kBottomRight,
                                       {0, 0}, 150, [commands] { commands->RotateCamera(false); });
    for (auto [node, side] :
         {std::pair{menus->LeftCam.get(), 0.0f}, std::pair{menus->RightCam.get(), 1.0f}}) {
        const float x = side == 0.0f ? Kit::kEdge : -Kit::kEdge;
        engine::RectTransform::Of(node)->SetPlacement(
            {{side, 0.25f}, {side, 0.25f}, {side, 0.0f}, {x, kCameraTurnsBottom}, {150, 150}});
        Kit::Landscape(node, {{side, 0.25f}, {side, 0.25f}, {side, 0.0f}, {x, 105}, {150, 150}});
        node->SetActive(false);
    }
    BuildControlSchemes(root, ui);
    // One slot per boost in play (up to four of 140 with gaps of 20; the catalogue allows two in
    // landscape's shorter row); the in-game boosts fill it.
    menus->BoostsPanel =
        Kit::Box(root, "BoostsPanel", Kit::kBottomLeft, {Kit::kEdge, 230}, {620, 140});
    Kit::Landscape(menus->BoostsPanel.get(), Kit::kBottomLeft, {Kit::kEdge, 215}, {300, 140});
    menus->BoostsPanel->SetActive(false);
}

// The dimmer, the pause line and the full-screen touch-to-play button of the waiting and pause
// screens.
void BuildTouchToPlay(Node* root, SessionMenus* menus) {
    Node* dim = Kit::Stretched(root, "ScreenFaderUI", true);
    Kit::Panel(dim, Kit::kDimmer, Image::Shape::Rect)->raycastTarget = false;
    menus->ScreenFaderUI = ElementUI::AddAnimated(dim);

    Text* status = Kit::Label(root, "StatusText", 90, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                              {0, 230}, {900, 130});
    status->SetEnabled(false);
    menus->statusText = status->node()->AddComponent<GameText>();

    Node* touch = Kit::Stretched(root, "TouchToPlay", true);
    Kit::Panel(touch, vec4(0.0f), Image::Shape::Rect);  // invisible, takes the touch
    engine::Button* touchButton = Kit::OnClick(touch, [menus] { menus->TouchToPlayBtn(); });
    Text* touchText = Kit::Label(touch, "Text", 96, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                                 {0, 40}, {1000, 160}, LangKeys::MenuTouchToPlay);
    // A confirm key or A on the waiting and pause screens plays, as a touch does; the focus ring
    // goes round the line rather than the whole screen.
    touchButton->focusPriority = 1;
    touchButton->focusFrame = touchText->node();
    auto* beat = touchText->node()->AddComponent<engine::Animator>(
        AnimPresets::Pulse("Alert", Kit::kWhite, vec4(1, 1, 1, 0.75f), 1.4f, 1.06f));
    beat->SetBool("Alert", true);
    menus->TouchToPlayUIBtn = ElementUI::AddAnimated(touch);
}

// Three star slots: a dim star each, the earned star on it (inactive until earned), and the
// scores the stars ask for under them.
Stars* BuildStars(Node* panel, float top) {
    Node* row = Kit::Box(panel, "Stars", Kit::kTop, {0, top}, {600, 190});
    auto* stars = row->AddComponent<Stars>();
    Node* required = Kit::Stretched(row, "Required");
    AnimPresets::PrepareFade(required);
    required->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("Show", true));
    auto* thresholds = required->AddComponent<StarsRequired>();
    Text* texts[3] = {};
    std::vector<std::string> popPaths;
    for (int i = 0; i < 3; ++i) {
        const float x = -190.0f + 190.0f * static_cast<float>(i);
        const std::string slotName = "Slot" + std::to_string(i);
        Node* slot = Kit::AddIcon(row, slotName.c_str(), Icon::Star, vec4(1, 1, 1, 0.16f),
                                  Kit::kTop, {x, 0}, {140, 140})
                         ->node();
        Node* star =
            Kit::AddIcon(slot, "Star", Icon::Star, Kit::kGold, Kit::kCentre, {0, 0}, {140, 140})
                ->node();
        star->SetActive(false);
        stars->stars[static_cast<size_t>(i)] = star;
        popPaths.push_back(slotName + "/Star");
        const std::string textName = "Score" + std::to_string(i);
        texts[i] = Kit::Label(required, textName.c_str(), 34, kDimText, TextAlign::Center,
                              Kit::kBottom, {x, 0}, {180, 44});
    }
    thresholds->star1Text = texts[0];
    thresholds->star2Text = texts[1];
    thresholds->star3Text = texts[2];
    stars->starsRequired = thresholds;

    // The earned stars pop in one after another, each with its sound.
    auto* pop = row->AddComponent<engine::Animator>(
        AnimPresets::PopIn("GameOver", popPaths, 0.35f, 0.3f, "StarPop"));
    for (int i = 0; i < 3; ++i)
        pop->AddEventListener("StarPop" + std::to_string(i), [s = engine::Ref<Stars>(stars), i] {
            if (s && s->stars[static_cast<size_t>(i)] &&
                s->stars[static_cast<size_t>(i)]->activeSelf())
                CoreAudio::PlayAudio(SoundEffect::Star, false);
        });
    return stars;
}

// The game-over panel. Portrait: one column pinned by its top edge above the middle of the
// screen, so that without the video offer it is shorter from the bottom and the title and score
// stay where they are; opening the shop sub-menu under it lifts it clear. Landscape: two columns
// above the bottom bar, the result on the left (the title and why the game ended, the big score,
// the badge of a new record, the stars), the figures and the buttons on the right (the rows, the
// video offer or, once used, the line that says how it ended, and "play again").
GameOverPanel* BuildGameOverPanel(Node* root, GameOverScreen* screen) {
    constexpr float kHeight = 1054.0f, kVideoSpace = Kit::kTarget + 20.0f;
    constexpr vec2 kWide{1300, 600};
    constexpr float kLeftColumn = -330.0f, kRightColumn = 335.0f;
    Node* over = Kit::Box(root, "GameOverMenu", Kit::kCentre, {0, 0}, {900, kHeight});
    auto* overRect = engine::RectTransform::Of(over);
    overRect->pivot = {0.5f, 1.0f};
    overRect->anchoredPosition.y = 350.0f;
    Kit::Landscape(over, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 250}, kWide});
    Kit::Panel(over, Kit::WithAlpha(Kit::kPanel, 0.95f), Image::Shape::RoundedRect, 48);
    over->AddComponent<engine::Animator>(AnimPresets::ShiftByBool("ShopMenu", {0, 190}));

    // A widget of the result (left in landscape) or of the figures (right).
    auto place = [](Node* n, float column, vec2 pos, vec2 size) {
        Kit::Landscape(n, Kit::kTop, {column + pos.x, pos.y}, size);
    };
    Text* title = Kit::Label(over, "Title", 72, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -22},
                             {860, 80});
    place(title->node(), kLeftColumn, {0, -22}, {600, 80});
    title->SetEnabled(false);
    auto* titleText = title->node()->AddComponent<GameText>();
    titleText->GameOver();  // shown from the first time the panel is
    Text* reason = Kit::Label(over, "Reason", 40, Kit::kGold, TextAlign::Center, Kit::kTop,
                              {0, -102}, {860, 50});
    place(reason->node(), kLeftColumn, {0, -102}, {600, 50});

    Text* bigScore = Kit::Label(over, "BigScore", 125, Kit::kCyan, TextAlign::Center, Kit::kTop,
                                {0, -154}, {860, 120});
    place(bigScore->node(), kLeftColumn, {0, -154}, {600, 120});
    Node* badge = Kit::Box(over, "NewRecord", Kit::kTop, {0, -278}, {440, 60});
    place(badge, kLeftColumn, {0, -278}, {440, 60});
    Kit::Panel(badge, Kit::kRed, Image::Shape::RoundedRect, 30);
    Kit::Label(badge, "Text", 38, Kit::kWhite, TextAlign::Center, Kit::kCentre, {0, 0}, {420, 56},
               LangKeys::GameNewRecord);
    badge->SetActive(false);

    Stars* stars = BuildStars(over, -342);
    place(stars->node(), kLeftColumn, {0, -342}, {600, 190});

    const LangKey rows[3] = {LangKeys::MenuBest, LangKeys::MenuLayersCleared,
                             LangKeys::MenuCoinsEarned};
    Text* values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const float y = -538.0f - 56.0f * static_cast<float>(i);
        const float wideY = -40.0f - 58.0f * static_cast<float>(i);
        Text* label = Kit::Label(over, rows[i].id, 40, kDimText, TextAlign::Left, Kit::kTop,
                                 {-150, y}, {520, 54}, rows[i]);
        place(label->node(), kRightColumn, {-110, wideY}, {340, 54});
        const std::string valueName = std::string(rows[i].id) + "Value";
        values[i] = Kit::Label(over, valueName.c_str(), 46, i == 2 ? Kit::kGold : Kit::kWhite,
                               TextAlign::Right, Kit::kTop, {270, y}, {280, 54});
        place(values[i]->node(), kRightColumn, {170, wideY}, {220, 54});
    }

    // The video offer says what it is: a video for coins, in the panel's own colours within a
    // gold edge, the bonus in gold by a coin.
    Node* video =
        Kit::Box(over, "VideoAdsBtn", Kit::kBottom, {0, 30 + kVideoSpace}, {700, Kit::kTarget});
    place(video, kRightColumn, {0, -240}, {560, Kit::kTarget});
    Kit::Panel(video, Kit::kGold, Image::Shape::RoundedRect, 40);  // its gold edge
    Kit::OnClick(video, [screen] { screen->ShowRewardedAds(); });
    Node* face = Kit::Stretched(video, "Face");
    engine::RectTransform::Of(face)->Stretch({0, 0}, {1, 1}, {6, 6}, {6, 6});
    Kit::Panel(face, Kit::kButton, Image::Shape::RoundedRect, 34);
    Kit::AddIcon(face, "Icon", Icon::Video, Kit::kWhite, Kit::kLeft, {28, 0}, {64, 64});
    Text* label = Kit::Label(face, "Label", 36, Kit::kWhite, TextAlign::Left, Kit::kTopLeft,
                             {112, -10}, {400, 50}, LangKeys::MenuVideoBonus);
    Kit::SpanWidth(label->node(), 112, 24);
    Text* bonus = Kit::Label(face, "RewardedBonus", 52, Kit::kGold, TextAlign::Left,
                             Kit::kBottomLeft, {112, 6}, {170, 64});
    Kit::AddIcon(face, "Coin", Icon::Coin, Kit::kGold, Kit::kBottomLeft, {292, 14}, {48, 48});
    video->SetActive(false);
    // Where the offer was, once it has been used: how the video ended.
    Text* result = Kit::Label(over, "VideoResult", 38, kDimText, TextAlign::Center, Kit::kBottom,
                              {0, 30 + kVideoSpace}, {820, Kit::kTarget});
    place(result->node(), kRightColumn, {0, -240}, {560, Kit::kTarget});
    result->wrap = true;
    result->node()->SetActive(false);
    Node* again = Kit::TextButton(
        over, "AgainBtn", LangKeys::MenuPlayAgain, Kit::kGreen, Kit::kBottom, {0, 30},
        {700, Kit::kTarget}, 56, [screen] { screen->AgainBtn(); }, 40);
    place(again, kRightColumn, {0, -420}, {560, Kit::kTarget});
    engine::RectTransform::Of(again->child(0))->landscape =
        engine::RectPlacement::At(Kit::kCentre, {0, 0}, {540, Kit::kTarget - 10});
    // A confirm key or A plays again, once the panel has been up long enough that a key
    // pressed as the game ended is not taken for it.
    auto* againButton = again->GetComponent<engine::Button>();
    againButton->focusPriority = 1;
    againButton->confirmDelay = GameOverPanel::kPlayAgainDelay;
    over->SetActive(false);

    auto* panel = over->AddComponent<GameOverPanel>();
    panel->reasonText = reason;
    panel->bigScore = bigScore;
    panel->newRecord = badge;
    panel->highScore = values[0];
    panel->layersFilled = values[1];
    panel->moneyReceivedText = values[2];
    panel->VideoAdsBtn = video;
    panel->videoOfferSpace = kVideoSpace;  // the button and the space above it
    panel->rewardedBonus = bonus;
    panel->videoResult = result;
    panel->gameOverStars = stars;
    return panel;
}

// The bottom menu bar of the waiting, pause and game-over screens, with the shop sub-menu. It
// holds up to five buttons; in the daily well the daily well's own button is left out.
DownMenuButtons* BuildDownMenu(Node* root, SessionMenus* menus, GameOverPanel* gameOver,
                               bool daily) {
    // Portrait: along the bottom edge under the game-over panel; landscape: in the bottom-left
    // corner, its shop sub-menu opening beside it, clear of the panel.
    constexpr vec2 kBar{1020, 190};
    Node* downNode = Kit::Box(root, "DownMenu", Kit::kBottom, {0, Kit::kEdge}, kBar);
    Kit::Landscape(downNode, Kit::kBottomLeft, {Kit::kEdge, Kit::kEdge}, kBar);
    Kit::Panel(downNode, Kit::kPanel, Image::Shape::RoundedRect, 40);
    ElementUI::AddAnimated(downNode, {0, -220});
    auto* down = downNode->AddComponent<DownMenuPanel>();
    auto* buttons = downNode->AddComponent<DownMenuButtons>();
    // Five buttons fit the bar with the gap between touch targets; four spread wider.
    down->barSpan = kBar.x - Kit::kTargetGap;
    const vec2 slot{down->barSpan / 5.0f - Kit::kTargetGap, 160};
    constexpr vec2 kSub{680, 170};
    constexpr float kItem = 200.0f;
    // On a portrait screen the bar keeps the sub-menu over the shop button.
    Node* subNode = Kit::Box(root, "ShopSubMenu", Kit::kBottom,
                             {0, Kit::kEdge + kBar.y + Kit::kTargetGap}, kSub);
    Kit::Landscape(subNode, Kit::kBottomLeft,
                   {Kit::kEdge + kBar.x + Kit::kTargetGap, Kit::kEdge + 10}, kSub);
    down->shopSubMenu = subNode;
    down->shopSubMenuWidth = kSub.x;
    Kit::Panel(subNode, Kit::kPanel, Image::Shape::RoundedRect, 36);
    ElementUI* sub = ElementUI::AddAnimated(subNode, {0, -60});
    if (auto* group = subNode->GetComponent<engine::CanvasGroup>())
        group->alpha = 0.0f;  // closed at start
    const vec2 item{kItem, kSub.y - 24.0f};
    const float step = kItem + Kit::kTargetGap;
    BarElement(subNode, "Planets", LangKeys::MenuPlanets, Icon::Planet, {-step, 0}, item,
               [menus] { menus->ToPlanetShop(); });
    BarElement(subNode, "Blocks", LangKeys::MenuBlocks, Icon::Cube, {0, 0}, item,
               [menus] { menus->ToBlockShop(); });
    BarElement(subNode, "Boosts", LangKeys::MenuBoosts, Icon::Bomb, {step, 0}, item,
               [menus] { menus->ToBoostShop(); });
    auto* shop = downNode->AddComponent<ShopBtnSubMenu>();
    shop->subElement = sub;
    shop->parentElement = downNode->GetComponent<ElementUI>();
    shop->gameOverMenu = gameOver->GetComponent<engine::Animator>();
    down->RecordsBtn = BarElement(downNode, "RecordsBtn", LangKeys::MenuRecords, Icon::Trophy,
                                  {0, 0}, slot, [buttons] { buttons->RecordsBtn(); });
    down->ShopBtn = BarElement(downNode, "ShopBtn", LangKeys::MenuShop, Icon::Cart, {0, 0}, slot,
                               [s = engine::Ref<ShopBtnSubMenu>(shop)] {
                                   if (s)
                                       s->ShopSubMenuBtn();
                               });
    down->SettingsBtn = BarElement(downNode, "SettingsBtn", LangKeys::MenuSettings, Icon::Gear,
                                   {0, 0}, slot, [menus] { menus->SettingsBtn(); });
    down->ShareBtn = BarElement(downNode, "ShareBtn", LangKeys::MenuShare, Icon::Share, {0, 0},
                                slot, [buttons] { buttons->ShareBtn(); });
    down->StarBtn = BarElement(downNode, "StarBtn", LangKeys::MenuRate, Icon::Star, {0, 0}, slot,
                               [buttons] { buttons->ApplicationPageBtn(); });
    down->DailyBtn = BarElement(downNode, "DailyBtn", LangKeys::MenuDaily, Icon::Calendar, {0, 0},
                                slot, [menus] { menus->ToDaily(); });
    down->dailyShown = !daily;
    down->SetMenuMode(MenuMode::MainMenu);
    menus->downMenu = down;
    return buttons;
}

// The rating prompt, shown once after a record over 200: a card that slides down from the top
// edge into the room the clock, the score and the next-piece frame leave at game over, clear of
// the game-over panel, so the new record and the stars stay in sight. Portrait: under the money,
// as wide as the screen, its buttons side by side under its texts; landscape: in the top-right
// corner, one row. It is built faded out and taking no touches; the game-over panel brings it in
// when the result has been seen.
Node* BuildRatingPrompt(Node* root, GameOverScreen* screen, DownMenuButtons* buttons) {
    constexpr float kHigh = 340.0f, kLow = 180.0f;
    Node* like = Kit::Box(root, "DoYouLike", Kit::kTop, {0, 0}, {1000, kHigh});
    engine::RectTransform::Of(like)->SetPlacement(engine::RectPlacement::Stretched(
        {0, 1}, {1, 1}, {Kit::kEdge, -kBelowTopBar - kHigh}, {Kit::kEdge, kBelowTopBar}));
    Kit::Landscape(like, Kit::kTopRight, {-Kit::kEdge, -Kit::kEdge}, {1300, kLow});
    AnimPresets::PrepareHidden(like);
    ShowHideStyle slide;
    slide.slide = {0, 120};
    slide.duration = 0.3f;
    like->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("Show", false, slide));
    Kit::Panel(like, Kit::kGold, Image::Shape::RoundedRect, 40);  // its gold edge
    Node* card = Kit::Stretched(like, "Card");
    engine::RectTransform::Of(card)->Stretch({0, 0}, {1, 1}, {4, 4}, {4, 4});
    Kit::Panel(card, Kit::WithAlpha(Kit::kPanel, 0.98f), Image::Shape::RoundedRect, 36);
    Node* star =
        Kit::AddIcon(card, "Star", Icon::Star, Kit::kGold, Kit::kTopLeft, {26, -26}, {80, 80})
            ->node();
    Kit::Landscape(star, Kit::kLeft, {22, 0}, {80, 80});
    // The texts take the width beside the star (and, in landscape, before the buttons).
    Text* title = Kit::Label(card, "Title", 44, Kit::kWhite, TextAlign::Left, Kit::kTopLeft,
                             {126, -22}, {600, 56}, LangKeys::MenuDoYouLike);
    Kit::SpanWidth(title->node(), 126, 26);
    Kit::Landscape(title->node(),
                   engine::RectPlacement::Stretched({0, 1}, {1, 1}, {122, -74}, {566, 18}));
    Text* body = Kit::Label(card, "Text", 30, kDimText, TextAlign::Left, Kit::kTopLeft, {126, -80},
                            {600, 82}, LangKeys::MenuDoYouLikeText);
    Kit::SpanWidth(body->node(), 126, 26);
    Kit::Landscape(body->node(),
                   engine::RectPlacement::Stretched({0, 1}, {1, 1}, {122, -162}, {566, 78}));
    body->wrap = true;
    body->valign = engine::VerticalAlign::Top;
    Node* rate = Kit::TextButton(card, "RateNow", LangKeys::MenuRateNow, Kit::kGreen, Kit::kBottom,
                                 {0, 0}, {250, Kit::kTarget}, 40, [screen, buttons] {
                                     buttons->ApplicationPageBtn();
                                     screen->NoThanks();
                                 });
    engine::RectTransform::Of(rate)->SetPlacement(
        engine::RectPlacement::Stretched({0, 0}, {0.5f, 0}, {26, 18}, {8, -18 - Kit::kTarget}));
    Kit::Landscape(rate, Kit::kRight, {-286, 0}, {250, Kit::kTarget});
    Node* noThanks =
        Kit::TextButton(card, "NoThanks", LangKeys::MenuNoThanks, Kit::kButton, Kit::kBottom,
                        {0, 0}, {250, Kit::kTarget}, 36, [screen] { screen->NoThanks(); });
    engine::RectTransform::Of(noThanks)->SetPlacement(
        engine::RectPlacement::Stretched({0.5f, 0}, {1, 0}, {8, 18}, {26, -18 - Kit::kTarget}));
    Kit::Landscape(noThanks, Kit::kRight, {-20, 0}, {250, Kit::kTarget});
    // A confirm key answers "no" unless the player moved to "rate".
    noThanks->GetComponent<engine::Button>()->focusPriority = 2;
    like->SetActive(false);
    return like;
}

// The message template of the tooltips: a rounded panel that slides in, with its text on the
// first child; "Start" closes it.
engine::Prefab MessageTemplate(float fromTop) {
    return {"Tooltip", [fromTop](Node& message) {
                auto* rt = engine::RectTransform::Of(&message);
                rt->Place(Kit::kTop, {0, -fromTop}, {960, 100});
                AnimPresets::PrepareFade(&message);
                Image* panel = Kit::Panel(&message, Kit::WithAlpha(Kit::kButton, 0.96f),
                                          Image::Shape::RoundedRect, 32);
                panel->raycastTarget = false;  // messages never take a touch
                Text* text = Kit::Label(&message, "Text", 40, Kit::kWhite, TextAlign::Center,
                                        Kit::kCentre, {0, 0}, {920, 92});
                text->wrap = true;
                ShowHideStyle style;
                style.slide = {0, 40};
                message.AddComponent<engine::Animator>(
                    AnimPresets::Message("Start", Tooltips::kClosedEvent, style));
            }};
}

}  // namespace

Tooltips* BuildTooltips(Node* root, float fromTop) {
    Node* area = Kit::Stretched(root, "Tooltips");
    area->AddComponent<engine::FloatingLayer>();  // messages float over the screen for a while
    auto* tips = area->AddComponent<Tooltips>();
    tips->CanvasObj = area;
    tips->MSGPrefab = MessageTemplate(fromTop);
    return tips;
}

// The daily well's caption on the waiting and pause screens, under the touch-to-play line: the
// well's title and day, and whether this game is the day's scored attempt. It goes with the
// dimmer and gives way to the game-over panel.
Node* BuildDailyCaption(Node* root, SessionMenus* menus, DailySession* daily) {
    Node* dim = menus->ScreenFaderUI ? menus->ScreenFaderUI->node() : root;
    Node* caption = Kit::Box(dim, "DailyCaption", Kit::kCentre, {0, -170}, {900, 130});
    daily->titleText = Kit::Label(caption, "Title", 48, Kit::kWhite, TextAlign::Center, Kit::kTop,
                                  {0, 0}, {900, 66});
    daily->statusText = Kit::Label(caption, "Status", 38, Kit::kGold, TextAlign::Center,
                                   Kit::kBottom, {0, 0}, {900, 54});
    return caption;
}

void BuildPlayScreen(Node* root, UIController* ui, engine::Camera* previewCamera,
                     DailySession* daily) {
    // Built in drawing order: later widgets are drawn over earlier ones.
    root->AddComponent<engine::Canvas>();
    SessionMenus* menus = ui->menus.get();
    GameOverScreen* screen = ui->gameOverScreen.get();
    Node* clock = BuildCounters(root, ui->counters.get());
    BuildWellArea(root);
    Node* nextFrame = BuildNextFrame(root, previewCamera);
    BuildPlayControls(root, ui);
    BuildTouchToPlay(root, menus);
    BuildReloadButton(root, menus);
    GameOverPanel* gameOver = BuildGameOverPanel(root, screen);
    // The score's text goes off at game over; its pill goes with the panel's other replacements.
    gameOver->hiddenWhileShown = {clock, nextFrame, ui->counters->TextScore->node()->parent()};
    if (daily)
        gameOver->hiddenWhileShown.push_back(BuildDailyCaption(root, menus, daily));
    DownMenuButtons* buttons = BuildDownMenu(root, menus, gameOver, daily != nullptr);
    BuildSettingsPanel(root, ui);
    gameOver->doYouLike = BuildRatingPrompt(root, screen, buttons);
    menus->restartDialog =
        ConfirmDialog::Build(root, "RestartDialog",
                             {LangKeys::MenuRestartAsk, LangKeys::MenuRestartLoss,
                              LangKeys::MenuRestart, LangKeys::MenuCancel},
                             Kit::kRed);
    screen->gameOverPanel = gameOver;
    BuildTooltips(root, 420.0f);

    // The tutorial is made under this node when it is offered, in front of everything above.
    menus->tutorialLauncher = root->AddComponent<TutorialLauncher>();
    menus->tutorialLauncher->uiController = ui;
    screen->adsControllerPrefab = AdsController::Template();
}

}  // namespace game
