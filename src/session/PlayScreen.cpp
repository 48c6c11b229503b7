/*
 * Builds the play scene's interface as a tree of widgets under one root and wires it to the
 * UIController. BuildPlayScreen runs the helpers in drawing order; they make the nodes, store
 * those the controller works with in its fields and give the buttons handlers that call back into
 * it. Those handlers capture the plain controller pointer, so the controller must live as long as
 * the widgets can be pressed. Parts that start closed are made inactive or, where an animator
 * brings them in, transparent.
 */
#include "session/PlayScreen.h"

#include <functional>
#include <string>

#include "input/ControlSchemes.h"
#include "input/SettingsPanel.h"
#include "lang/LangKeys.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/CoinBurst.h"
#include "session/DownMenuButtons.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/GameOverPanel.h"
#include "session/PreviewFrame.h"
#include "session/ShopBtnSubMenu.h"
#include "session/TutorialLauncher.h"
#include "session/UIController.h"
#include "ui/AnimPresets.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using engine::Image;
using engine::Node;
using engine::Text;
using engine::TextAlign;
using glm::vec2;
using glm::vec4;
using Kit = WidgetKit;

// A labelled button of the bottom bar, shown and hidden as an element of the bar.
ElementUI* BarElement(Node* parent, const char* name, const LangKey& title, Icon icon, vec2 pos,
                      vec2 size, std::function<void()> onClick) {
    const Kit::BarButtonParts parts =
        Kit::BarButton(parent, name, title, icon, pos, size, std::move(onClick));
    // The element keeps the button's icon and title, so whoever holds it can reach them without
    // searching the node.
    auto* element = parts.node->AddComponent<ElementUI>();
    element->icon = parts.icon;
    element->title = parts.title;
    return element;
}

// Money and the clock in the top bar, the score under it, and the coin burst.
void BuildCounters(Node* root, UIController* ui) {
    // Offsets count from the anchor, so their sign follows the side: negative y goes down from a
    // top anchor, negative x goes inward from a right one, and bottom and left anchors take
    // positive values.
    Node* bar = Kit::Box(root, "TopBar", Kit::kTop, {0, -20}, {1040, 130});
    Kit::Panel(bar, Kit::kPanel, Image::Shape::RoundedRect, 40);
    Kit::AddIcon(bar, "Coin", Icon::Coin, Kit::kGold, Kit::kLeft, {40, 0}, {72, 72});
    ui->TextMoney = Kit::Label(bar, "TextMoney", 56, Kit::kGold, TextAlign::Left, Kit::kLeft,
                               {130, 0}, {400, 100});
    // The icon stands at -290 to clear the time beside it, which is 240 wide from -40 and so
    // reaches -280.
    Kit::AddIcon(bar, "Clock", Icon::Clock, Kit::kWhite, Kit::kRight, {-290, 0}, {64, 64});
    Text* clock = Kit::Label(bar, "TimeToEnd", 64, Kit::kWhite, TextAlign::Right, Kit::kRight,
                             {-40, 0}, {240, 100});
    // "Alert" is not set here, so the clock's pulse waits for whoever sets that flag; the
    // touch-to-play text below sets its own.
    clock->node()->AddComponent<engine::Animator>(
        AnimPresets::Pulse("Alert", Kit::kWhite, Kit::kRed, 0.8f, 1.15f));
    ui->timeToEndText = clock;

    ui->TextScore = Kit::Label(root, "TextScore", 72, Kit::kCyan, TextAlign::Center, Kit::kTop,
                               {0, -165}, {600, 110});
    ui->GoldParticleSys = root->AddChild("GoldParticles")->AddComponent<CoinBurst>();
}

// The next-piece frame; the preview camera draws into it.
void BuildNextFrame(Node* root, engine::Camera* previewCamera) {
    Node* frame = Kit::Box(root, "NextFrame", Kit::kTopRight, {-40, -175}, {240, 240});
    Image* outline = Kit::Panel(frame, vec4(1, 1, 1, 0.55f), Image::Shape::RoundedRect, 24);
    outline->outline = true;
    outline->lineWidth = 4;
    // The frame is only an outline around the preview and must not take touches meant for what
    // lies under it.
    outline->raycastTarget = false;
    Kit::Label(frame, "Next", 30, vec4(1, 1, 1, 0.8f), TextAlign::Center, Kit::kBottom, {0, -46},
               {240, 40}, LangKeys::MenuNext);
    frame->AddComponent<PreviewFrame>()->camera = previewCamera;
}

// Camera turns, the active scheme's controls and the boost slots, shown while playing.
void BuildPlayControls(Node* root, UIController* ui) {
    ui->LeftCam = Kit::RoundButton(root, "LeftCam", Icon::RotateLeft, Kit::kBottomLeft, {30, 520},
                                   150, [ui] { ui->RotateCamera(true); });
    ui->RightCam = Kit::RoundButton(root, "RightCam", Icon::RotateRight, Kit::kBottomRight,
                                    {-30, 520}, 150, [ui] { ui->RotateCamera(false); });
    // The screen opens waiting for a touch, so the camera buttons, like the boost panel below,
    // start inactive.
    ui->LeftCam->SetActive(false);
    ui->RightCam->SetActive(false);
    // Called between the camera buttons and the boost panel, so what it builds under `root` is
    // drawn over the former and under the latter.
    BuildControlSchemes(root, ui);
    ui->BoostsPanel = Kit::Box(root, "BoostsPanel", Kit::kBottomLeft, {30, 220}, {560, 140});
    ui->BoostsPanel->SetActive(false);
}

// The dimmer and the full-screen touch-to-play button of the waiting and pause screens.
void BuildTouchToPlay(Node* root, UIController* ui) {
    Node* dim = Kit::Stretched(root, "ScreenFaderUI", true);
    // The dimmer covers the whole screen, so it has to let touches through; otherwise it would
    // take those meant for the widgets under it.
    Kit::Panel(dim, Kit::kDimmer, Image::Shape::Rect)->raycastTarget = false;
    ui->ScreenFaderUI = ElementUI::AddAnimated(dim);

    // This node also covers the whole screen but does take the touch. The bottom bar, the reload
    // button and the panels are built after it and so lie in front of it; building it later would
    // put it over their buttons.
    Node* touch = Kit::Stretched(root, "TouchToPlay", true);
    Kit::Panel(touch, vec4(0.0f), Image::Shape::Rect);  // invisible, takes the touch
    Kit::OnClick(touch, [ui] { ui->TouchToPlayBtn(); });
    Text* touchText = Kit::Label(touch, "Text", 96, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                                 {0, 40}, {1000, 160}, LangKeys::MenuTouchToPlay);
    auto* beat = touchText->node()->AddComponent<engine::Animator>(
        AnimPresets::Pulse("Alert", Kit::kWhite, vec4(1, 1, 1, 0.75f), 1.4f, 1.06f));
    // The flag is set once here, so the beat needs no call from the controller.
    beat->SetBool("Alert", true);
    ui->TouchToPlayUIBtn = ElementUI::AddAnimated(touch);
}

// Builds the panel inactive and returns it instead of storing it in the controller: its rating
// prompt has to be built later, to lie in front of the bottom bar, and BuildPlayScreen links the
// two before it hands the panel over.
GameOverPanel* BuildGameOverPanel(Node* root, UIController* ui) {
    Node* over = Kit::Box(root, "GameOverMenu", Kit::kCentre, {0, 60}, {900, 1000});
    Kit::Panel(over, Kit::WithAlpha(Kit::kPanel, 0.95f), Image::Shape::RoundedRect, 48);
    Kit::Label(over, "Title", 96, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -40}, {860, 120},
               LangKeys::GameGameOver);
    Text* bigScore = Kit::Label(over, "BigScore", 150, Kit::kCyan, TextAlign::Center, Kit::kTop,
                                {0, -170}, {860, 170});
    Node* badge = Kit::Box(over, "NewRecord", Kit::kTop, {0, -350}, {420, 70});
    Kit::Panel(badge, Kit::kRed, Image::Shape::RoundedRect, 35);
    Kit::Label(badge, "Text", 42, Kit::kWhite, TextAlign::Center, Kit::kCentre, {0, 0}, {420, 70},
               LangKeys::GameNewRecord);
    badge->SetActive(false);
    // The order matters: the values go to the panel by index below, and row 2, the coins, is the
    // one drawn in gold. A new row needs both array sizes, the loop's bound and that hand-over
    // changed together.
    const LangKey rows[3] = {LangKeys::MenuBest, LangKeys::MenuLayersCleared,
                             LangKeys::MenuCoinsEarned};
    Text* values[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Rows stand 90 apart, at -440, -530 and -620.
        const float y = -440.0f - 90.0f * static_cast<float>(i);
        // The caption is 560 wide around -100 and the value 300 wide around 230, so the row runs
        // from -380 to 380, even about the panel's centre. The language id also names the
        // caption's node, and with "Value" added the number's.
        Kit::Label(over, rows[i].id, 44, vec4(1, 1, 1, 0.7f), TextAlign::Left, Kit::kTop, {-100, y},
                   {560, 70}, rows[i]);
        const std::string valueName = std::string(rows[i].id) + "Value";
        values[i] = Kit::Label(over, valueName.c_str(), 52, i == 2 ? Kit::kGold : Kit::kWhite,
                               TextAlign::Right, Kit::kTop, {230, y}, {300, 70});
    }
    Node* video = Kit::Box(over, "VideoAdsBtn", Kit::kBottom, {0, 240}, {560, 110});
    Kit::Panel(video, Kit::kGold, Image::Shape::RoundedRect, 40);
    Kit::OnClick(video, [ui] { ui->ShowRewardedAds(); });
    Kit::AddIcon(video, "Icon", Icon::Video, Kit::kWhite, Kit::kLeft, {40, 0}, {70, 70});
    Text* bonus = Kit::Label(video, "RewardedBonus", 52, Kit::kWhite, TextAlign::Center,
                             Kit::kCentre, {30, 0}, {400, 90});
    // Hidden at first, like the record badge; the panel gets both nodes below so that they can be
    // switched on for a game that calls for them.
    video->SetActive(false);
    Kit::TextButton(
        over, "AgainBtn", LangKeys::MenuPlayAgain, Kit::kGreen, Kit::kBottom, {0, 60}, {700, 150},
        56, [ui] { ui->AgainBtn(); }, 40);
    over->SetActive(false);

    auto* panel = over->AddComponent<GameOverPanel>();
    panel->bigScore = bigScore;
    panel->newRecord = badge;
    panel->highScore = values[0];
    panel->layersFilled = values[1];
    panel->moneyReceivedText = values[2];
    panel->VideoAdsBtn = video;
    panel->rewardedBonus = bonus;
    return panel;
}

// The bottom menu bar of the waiting, pause and game-over screens, with the shop sub-menu.
void BuildDownMenu(Node* root, UIController* ui) {
    Node* downNode = Kit::Box(root, "DownMenu", Kit::kBottom, {0, 20}, {1060, 190});
    Kit::Panel(downNode, Kit::kPanel, Image::Shape::RoundedRect, 40);
    // The bar is 190 high and stands 20 above the edge, so it reaches up to 210; the offset of 220
    // is enough to clear the screen.
    ElementUI::AddAnimated(downNode, {0, -220});
    auto* down = downNode->AddComponent<DownMenuPanel>();
    ui->downMenuButtons = downNode->AddComponent<DownMenuButtons>();
    const vec2 slot{196, 160};
    // Centre of slot i: -420, -210, 0, 210 and 420. Slots are 196 wide, which leaves 14 between
    // them, and the outer ones end at 518 either side, inside the bar's 530.
    auto x = [](int i) { return -420.0f + 210.0f * static_cast<float>(i); };
    // x is that of slot 1, the shop button, and 230 is 20 above the bar's upper edge at 210, so
    // the sub-menu stands right over the button that opens it.
    Node* subNode = Kit::Box(root, "ShopSubMenu", Kit::kBottom, {-210, 230}, {640, 150});
    Kit::Panel(subNode, Kit::kPanel, Image::Shape::RoundedRect, 36);
    ElementUI* sub = ElementUI::AddAnimated(subNode, {0, -60});
    if (auto* group = subNode->GetComponent<engine::CanvasGroup>())
        group->alpha = 0.0f;  // closed at start
    BarElement(subNode, "Planets", LangKeys::MenuPlanets, Icon::Planet, {-210, 0}, {196, 130},
               [ui] { ui->ToPlanetShop(); });
    BarElement(subNode, "Blocks", LangKeys::MenuBlocks, Icon::Cube, {0, 0}, {196, 130},
               [ui] { ui->ToBlockShop(); });
    BarElement(subNode, "Boosts", LangKeys::MenuBoosts, Icon::Bomb, {210, 0}, {196, 130},
               [ui] { ui->ToBoostShop(); });
    // parentElement is the ElementUI that AddAnimated gave the bar above, so that call has to stay
    // ahead of this lookup.
    auto* shop = downNode->AddComponent<ShopBtnSubMenu>();
    shop->subElement = sub;
    shop->parentElement = downNode->GetComponent<ElementUI>();
    down->RecordsBtn = BarElement(downNode, "RecordsBtn", LangKeys::MenuRecords, Icon::Trophy,
                                  {x(0), 0}, slot, [ui] { ui->RecordsBtn(); });
    // The only button of the bar that does not call the controller: it goes to the sub-menu
    // component, through a Ref that is tested first.
    down->ShopBtn = BarElement(downNode, "ShopBtn", LangKeys::MenuShop, Icon::Cart, {x(1), 0}, slot,
                               [s = engine::Ref<ShopBtnSubMenu>(shop)] {
                                   if (s)
                                       s->ShopSubMenuBtn();
                               });
    down->SettingsBtn = BarElement(downNode, "SettingsBtn", LangKeys::MenuSettings, Icon::Gear,
                                   {x(2), 0}, slot, [ui] { ui->SettingsBtn(); });
    down->ShareBtn = BarElement(downNode, "ShareBtn", LangKeys::MenuShare, Icon::Share, {x(3), 0},
                                slot, [ui] { ui->ShareBtn(); });
    down->StarBtn = BarElement(downNode, "StarBtn", LangKeys::MenuRate, Icon::Star, {x(4), 0}, slot,
                               [ui] { ui->ApplicationPageBtn(); });
    down->StarBtn->Hide();  // the main-menu arrangement
    // Handed over last, when the bar's five buttons are all in place.
    ui->downMenu = down;
}

// Restart, offered in the pause menu.
void BuildReloadButton(Node* root, UIController* ui) {
    // The top bar ends at -150, so -175 puts the button just under it, level with the next-piece
    // frame on the other side.
    Node* reload = Kit::RoundButton(root, "ReloadButton", Icon::Back, Kit::kTopLeft, {30, -175},
                                    140, [ui] { ui->ReloadBtn(); });
    // PrepareFade comes first because the next line uses the canvas group unchecked. The node
    // itself stays active: its transparency hides it until the animator's "StartPlay" flag brings
    // it in.
    AnimPresets::PrepareFade(reload);
    reload->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
    reload->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("StartPlay", false));
    ui->ReloadButton = reload;
}

// The rating prompt, shown once after a record over 200.
Node* BuildRatingPrompt(Node* root, UIController* ui) {
    Node* like = Kit::Box(root, "DoYouLike", Kit::kCentre, {0, 0}, {860, 520});
    Kit::Panel(like, Kit::WithAlpha(Kit::kPanel, 0.97f), Image::Shape::RoundedRect, 48);
    Kit::Label(like, "Title", 64, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -50}, {820, 100},
               LangKeys::MenuDoYouLike);
    Text* body = Kit::Label(like, "Text", 44, Kit::kWhite, TextAlign::Center, Kit::kCentre, {0, 30},
                            {780, 200}, LangKeys::MenuDoYouLikeText);
    body->wrap = true;
    // Runs the same controller call as the star button of the bottom bar.
    Kit::TextButton(like, "RateNow", LangKeys::MenuRateNow, Kit::kGreen, Kit::kBottom, {-200, 50},
                    {360, 120}, 44, [ui] { ui->ApplicationPageBtn(); });
    Kit::TextButton(like, "NoThanks", LangKeys::MenuNoThanks, Kit::kButton, Kit::kBottom, {200, 50},
                    {360, 120}, 44, [ui] { ui->NoThanks(); });
    like->SetActive(false);
    return like;
}

}  // namespace

// `root` and `ui` must not be null, as both are used unchecked. `previewCamera` is only passed on
// to the next-piece frame.
void BuildPlayScreen(Node* root, UIController* ui, engine::Camera* previewCamera) {
    // Built in drawing order: later widgets are drawn over earlier ones.
    root->AddComponent<engine::Canvas>();
    BuildCounters(root, ui);
    BuildNextFrame(root, previewCamera);
    BuildPlayControls(root, ui);
    BuildTouchToPlay(root, ui);
    GameOverPanel* gameOver = BuildGameOverPanel(root, ui);
    BuildDownMenu(root, ui);
    BuildReloadButton(root, ui);
    // Built after the bar and the reload button, so the prompt covers them when it opens.
    gameOver->doYouLike = BuildRatingPrompt(root, ui);
    ui->gameOverPanel = gameOver;
    // Last of the panels built here, so the settings open in front of the others, the rating
    // prompt included.
    BuildSettingsPanel(root, ui);

    // The tutorial is made under this node when it is offered, in front of everything above.
    ui->tutorialLauncher = root->AddComponent<TutorialLauncher>();
    ui->tutorialLauncher->uiController = ui;
}

}  // namespace game
