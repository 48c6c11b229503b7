#include "session/PlayScreen.h"

#include <functional>
#include <string>

#include "lang/LangText.h"
#include "platform/anim/Animator.h"
#include "platform/device/Input.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/CoinBurst.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/ShopBtnSubMenu.h"
#include "session/UIController.h"
#include "ui/AnimPresets.h"
#include "ui/IconImage.h"

namespace game {

namespace {

using engine::Image;
using engine::RectTransform;
using engine::Text;
using game::Icon;
using glm::vec2;
using glm::vec4;

const vec4 kPanel = engine::Rgba8(20, 28, 48, 200);
const vec4 kButton = engine::Rgba8(38, 54, 92, 235);
const vec4 kWhite{1.0f};
const vec4 kGold = engine::Rgba8(255, 204, 64);
const vec4 kCyan = engine::Rgba8(90, 230, 255);
const vec4 kGreen = engine::Rgba8(70, 200, 110);
const vec4 kRed = engine::Rgba8(255, 70, 60);

// Anchors of the reference screen.
constexpr vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f},
    kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

engine::Node* Box(engine::Node* parent, const char* name, vec2 anchor, vec2 pos, vec2 size) {
    RectTransform* rt = RectTransform::Create(parent, name);
    rt->Place(anchor, pos, size);
    return rt->node();
}

Image* Panel(engine::Node* n, vec4 color, Image::Shape shape = Image::Shape::RoundedRect,
             float radius = 36.0f) {
    auto* img = n->AddComponent<Image>();
    img->shape = shape;
    img->cornerRadius = radius;
    img->color = color;
    return img;
}

IconImage* AddIcon(engine::Node* parent, const char* name, Icon icon, vec4 color, vec2 anchor,
                   vec2 pos, vec2 size) {
    auto* img = Box(parent, name, anchor, pos, size)->AddComponent<IconImage>();
    img->icon = icon;
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Text* Label(engine::Node* parent, const char* name, float fontSize, vec4 color,
            engine::TextAlign align, vec2 anchor, vec2 pos, vec2 size, const char* group = nullptr,
            const char* id = nullptr) {
    engine::Node* n = Box(parent, name, anchor, pos, size);
    auto* t = n->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->align = align;
    t->bold = true;
    t->wrap = false;
    // Longer translations shrink to their box instead of running off the screen.
    t->bestFit = true;
    t->minFontSize = fontSize * 0.4f;
    if (group && id)
        n->AddComponent<LangText>(group, id);
    return t;
}

engine::Button* Clickable(engine::Node* n, std::function<void()> onClick) {
    auto* b = n->AddComponent<engine::Button>();
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// A round button with an icon.
engine::Node* RoundButton(engine::Node* parent, const char* name, Icon icon, vec2 anchor, vec2 pos,
                          float size, std::function<void()> onClick) {
    engine::Node* n = Box(parent, name, anchor, pos, {size, size});
    Panel(n, kPanel, Image::Shape::Circle);
    Clickable(n, std::move(onClick));
    AddIcon(n, "Icon", icon, kWhite, kCentre, {0, 0}, {size * 0.55f, size * 0.55f});
    return n;
}

// A show-and-hide element driven by "StartPlay"; fades (and slides by `slide`).
ElementUI* Element(engine::Node* n, vec2 slide = {0, 0}) {
    game::ShowHideStyle style;
    style.slide = slide;
    game::AnimPresets::PrepareFade(n);
    n->AddComponent<engine::Animator>(game::AnimPresets::ShowHideByInt("StartPlay", -1, 1, style));
    return n->AddComponent<ElementUI>();
}

// A labelled button of the bottom bar.
ElementUI* BarButton(engine::Node* parent, const char* name, const char* id, Icon icon, vec2 pos,
                     vec2 size, std::function<void()> onClick) {
    engine::Node* n = Box(parent, name, kCentre, pos, size);
    Panel(n, kButton, Image::Shape::RoundedRect, 28.0f);
    Clickable(n, std::move(onClick));
    Image* iconImage =
        AddIcon(n, "Icon", icon, kWhite, {0.5f, 0.66f}, {0, 0}, {size.y * 0.38f, size.y * 0.38f});
    auto* element = n->AddComponent<ElementUI>();
    element->icon = iconImage;
    element->title = Label(n, "Title", size.y * 0.21f, kWhite, engine::TextAlign::Center,
                           {0.5f, 0.16f}, {0, 0}, {size.x, 44}, "Menu", id);
    return element;
}

}  // namespace

void PreviewFrame::Update() {
    engine::Camera* cam = camera.get();
    auto* rt = GetComponent<RectTransform>();
    if (!cam || !rt)
        return;
    const engine::UiRect r = rt->ScreenRect();
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0)
        return;
    cam->viewport = {r.x / w, r.y / h, r.width / w, r.height / h};
}

void BuildPlayScreen(engine::Node* root, UIController* ui, engine::Camera* previewCamera) {
    using engine::TextAlign;
    root->AddComponent<engine::Canvas>();

    // Top bar: money on the left, the clock on the right.
    engine::Node* bar = Box(root, "TopBar", kTop, {0, -20}, {1040, 130});
    Panel(bar, kPanel, Image::Shape::RoundedRect, 40);
    AddIcon(bar, "Coin", Icon::Coin, kGold, {0, 0.5f}, {40, 0}, {72, 72});
    ui->TextMoney =
        Label(bar, "TextMoney", 56, kGold, TextAlign::Left, {0, 0.5f}, {130, 0}, {400, 100});
    AddIcon(bar, "Clock", Icon::Clock, kWhite, {1, 0.5f}, {-290, 0}, {64, 64});
    Text* clock =
        Label(bar, "TimeToEnd", 64, kWhite, TextAlign::Right, {1, 0.5f}, {-40, 0}, {240, 100});
    clock->node()->AddComponent<engine::Animator>(
        game::AnimPresets::Pulse("Alert", kWhite, kRed, 0.8f, 1.15f));
    ui->timeToEndText = clock;

    ui->TextScore =
        Label(root, "TextScore", 72, kCyan, TextAlign::Center, kTop, {0, -165}, {600, 110});
    ui->GoldParticleSys = root->AddChild("GoldParticles")->AddComponent<CoinBurst>();

    // The next-piece frame; the preview camera draws into it.
    engine::Node* frame = Box(root, "NextFrame", kTopRight, {-40, -175}, {240, 240});
    Image* outline = Panel(frame, vec4(1, 1, 1, 0.55f), Image::Shape::RoundedRect, 24);
    outline->outline = true;
    outline->lineWidth = 4;
    outline->raycastTarget = false;
    Label(frame, "Next", 30, vec4(1, 1, 1, 0.8f), TextAlign::Center, kBottom, {0, -46}, {240, 40},
          "Menu", "Next");
    frame->AddComponent<PreviewFrame>()->camera = previewCamera;

    // Play controls: camera turns, rotations, quick drop (shown while playing).
    ui->LeftCam = RoundButton(root, "LeftCam", Icon::RotateLeft, kBottomLeft, {30, 520}, 150,
                              [ui] { ui->RotateCamera(true); });
    ui->RightCam = RoundButton(root, "RightCam", Icon::RotateRight, kBottomRight, {-30, 520}, 150,
                               [ui] { ui->RotateCamera(false); });
    ui->LeftCam->SetActive(false);
    ui->RightCam->SetActive(false);
    engine::Node* controls = RectTransform::Create(root, "PlayControls")->node();
    RectTransform::Of(controls)->Stretch();
    struct Rot {
        const char* name;
        Icon icon;
        int code;  // swipe up 0, down 1, right 2, left 3
    };
    const Rot rots[4] = {{"RollUp", Icon::ArrowUp, 0},
                         {"RollDown", Icon::ArrowDown, 1},
                         {"TurnLeft", Icon::RotateLeft, 3},
                         {"TurnRight", Icon::RotateRight, 2}};
    for (int i = 0; i < 4; ++i) {
        const int code = rots[i].code;
        RoundButton(controls, rots[i].name, rots[i].icon, kBottomLeft,
                    {30 + 165.0f * static_cast<float>(i), 40}, 145,
                    [ui, code] { ui->RotateBlock(code); });
    }
    RoundButton(controls, "QuickDrop", Icon::Drop, kBottomRight, {-30, 30}, 165,
                [ui] { ui->AcceleratedFall(); });
    controls->SetActive(false);
    ui->onShowControls = [c = engine::Ref<engine::Node>(controls)](bool show) {
        if (c)
            c->SetActive(show);
    };
    ui->BoostsPanel = Box(root, "BoostsPanel", kBottomLeft, {30, 220}, {560, 140});
    ui->BoostsPanel->SetActive(false);

    // Dimmer and the full-screen touch-to-play button of the waiting and pause screens.
    engine::Node* dim = RectTransform::Create(root, "ScreenFaderUI")->node();
    RectTransform::Of(dim)->Stretch();
    RectTransform::Of(dim)->fillScreen = true;
    Panel(dim, vec4(0.02f, 0.03f, 0.08f, 0.55f), Image::Shape::Rect)->raycastTarget = false;
    ui->ScreenFaderUI = Element(dim);

    engine::Node* touch = RectTransform::Create(root, "TouchToPlay")->node();
    RectTransform::Of(touch)->Stretch();
    RectTransform::Of(touch)->fillScreen = true;
    Panel(touch, vec4(0.0f), Image::Shape::Rect);  // invisible, takes the touch
    Clickable(touch, [ui] { ui->TouchToPlayBtn(); });
    Text* touchText = Label(touch, "Text", 96, kWhite, TextAlign::Center, kCentre, {0, 40},
                            {1000, 160}, "Menu", "TouchToPlay");
    auto* beat = touchText->node()->AddComponent<engine::Animator>(
        game::AnimPresets::Pulse("Alert", kWhite, vec4(1, 1, 1, 0.75f), 1.4f, 1.06f));
    beat->SetBool("Alert", true);
    ui->TouchToPlayUIBtn = Element(touch);

    // Game-over panel.
    engine::Node* over = Box(root, "GameOverMenu", kCentre, {0, 60}, {900, 1000});
    Panel(over, vec4(kPanel.r, kPanel.g, kPanel.b, 0.95f), Image::Shape::RoundedRect, 48);
    Label(over, "Title", 96, kWhite, TextAlign::Center, kTop, {0, -40}, {860, 120}, "Game",
          "GameOver");
    ui->bigScore =
        Label(over, "BigScore", 150, kCyan, TextAlign::Center, kTop, {0, -170}, {860, 170});
    ui->newRecord = Box(over, "NewRecord", kTop, {0, -350}, {420, 70});
    Panel(ui->newRecord.get(), kRed, Image::Shape::RoundedRect, 35);
    Label(ui->newRecord.get(), "Text", 42, kWhite, TextAlign::Center, kCentre, {0, 0}, {420, 70},
          "Game", "NewRecord");
    ui->newRecord->SetActive(false);
    const char* rows[3] = {"Best", "LayersCleared", "CoinsEarned"};
    engine::Ref<Text>* values[3] = {&ui->highScore, &ui->layersFilled, &ui->moneyReceivedText};
    for (int i = 0; i < 3; ++i) {
        const float y = -440.0f - 90.0f * static_cast<float>(i);
        Label(over, rows[i], 44, vec4(1, 1, 1, 0.7f), TextAlign::Left, kTop, {-100, y}, {560, 70},
              "Menu", rows[i]);
        const std::string valueName = std::string(rows[i]) + "Value";
        *values[i] = Label(over, valueName.c_str(), 52, i == 2 ? kGold : kWhite, TextAlign::Right,
                           kTop, {230, y}, {300, 70});
    }
    ui->VideoAdsBtn = Box(over, "VideoAdsBtn", kBottom, {0, 240}, {560, 110});
    Panel(ui->VideoAdsBtn.get(), kGold, Image::Shape::RoundedRect, 40);
    Clickable(ui->VideoAdsBtn.get(), [ui] { ui->ShowRewardedAds(); });
    AddIcon(ui->VideoAdsBtn.get(), "Icon", Icon::Video, kWhite, {0, 0.5f}, {40, 0}, {70, 70});
    ui->rewardedBonus = Label(ui->VideoAdsBtn.get(), "RewardedBonus", 52, kWhite, TextAlign::Center,
                              kCentre, {30, 0}, {400, 90});
    ui->VideoAdsBtn->SetActive(false);
    engine::Node* again = Box(over, "AgainBtn", kBottom, {0, 60}, {700, 150});
    Panel(again, kGreen, Image::Shape::RoundedRect, 40);
    Clickable(again, [ui] { ui->AgainBtn(); });
    Label(again, "Text", 56, kWhite, TextAlign::Center, kCentre, {0, 0}, {680, 140}, "Menu",
          "PlayAgain");
    over->SetActive(false);
    ui->gameOverMenu = over;

    // Bottom menu bar of the waiting, pause and game-over screens, with the shop sub-menu.
    engine::Node* downNode = Box(root, "DownMenu", kBottom, {0, 20}, {1060, 190});
    Panel(downNode, kPanel, Image::Shape::RoundedRect, 40);
    Element(downNode, {0, -220});
    auto* down = downNode->AddComponent<DownMenuPanel>();
    const vec2 slot{196, 160};
    auto x = [](int i) { return -420.0f + 210.0f * static_cast<float>(i); };
    engine::Node* subNode = Box(root, "ShopSubMenu", kBottom, {-210, 230}, {640, 150});
    Panel(subNode, kPanel, Image::Shape::RoundedRect, 36);
    ElementUI* sub = Element(subNode, {0, -60});
    if (auto* group = subNode->GetComponent<engine::CanvasGroup>())
        group->alpha = 0.0f;  // closed at start
    BarButton(subNode, "Planets", "Planets", Icon::Planet, {-210, 0}, {196, 130},
              [ui] { ui->ToPlanetShop(); });
    BarButton(subNode, "Blocks", "Blocks", Icon::Cube, {0, 0}, {196, 130},
              [ui] { ui->ToBlockShop(); });
    BarButton(subNode, "Boosts", "Boosts", Icon::Bomb, {210, 0}, {196, 130},
              [ui] { ui->ToBoostShop(); });
    auto* shop = downNode->AddComponent<ShopBtnSubMenu>();
    shop->subElement = sub;
    shop->parentElement = downNode->GetComponent<ElementUI>();
    down->RecordsBtn = BarButton(downNode, "RecordsBtn", "Records", Icon::Trophy, {x(0), 0}, slot,
                                 [ui] { ui->RecordsBtn(); });
    down->ShopBtn = BarButton(downNode, "ShopBtn", "Shop", Icon::Cart, {x(1), 0}, slot,
                              [s = engine::Ref<ShopBtnSubMenu>(shop)] {
                                  if (s)
                                      s->ShopSubMenuBtn();
                              });
    down->SettingsBtn = BarButton(downNode, "SettingsBtn", "Settings", Icon::Gear, {x(2), 0}, slot,
                                  [ui] { ui->SettingsBtn(); });
    down->ShareBtn = BarButton(downNode, "ShareBtn", "Share", Icon::Share, {x(3), 0}, slot,
                               [ui] { ui->ShareBtn(); });
    down->StarBtn = BarButton(downNode, "StarBtn", "Rate", Icon::Star, {x(4), 0}, slot,
                              [ui] { ui->ApplicationPageBtn(); });
    down->StarBtn->Hide();  // the main-menu arrangement
    ui->downMenu = down;

    // Restart, offered in the pause menu.
    engine::Node* reload = RoundButton(root, "ReloadButton", Icon::Back, kTopLeft, {30, -175}, 140,
                                       [ui] { ui->ReloadBtn(); });
    game::AnimPresets::PrepareFade(reload);
    reload->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
    reload->AddComponent<engine::Animator>(game::AnimPresets::ShowHideByBool("StartPlay", false));
    ui->ReloadButton = reload;

    // The rating prompt, shown once after a record over 200.
    engine::Node* like = Box(root, "DoYouLike", kCentre, {0, 0}, {860, 520});
    Panel(like, vec4(kPanel.r, kPanel.g, kPanel.b, 0.97f), Image::Shape::RoundedRect, 48);
    Label(like, "Title", 64, kWhite, TextAlign::Center, kTop, {0, -50}, {820, 100}, "Menu",
          "DoYouLike");
    Text* body = Label(like, "Text", 44, kWhite, TextAlign::Center, kCentre, {0, 30}, {780, 200},
                       "Menu", "DoYouLikeText");
    body->wrap = true;
    engine::Node* rate = Box(like, "RateNow", kBottom, {-200, 50}, {360, 120});
    Panel(rate, kGreen, Image::Shape::RoundedRect, 36);
    Clickable(rate, [ui] { ui->ApplicationPageBtn(); });
    Label(rate, "Text", 44, kWhite, TextAlign::Center, kCentre, {0, 0}, {340, 110}, "Menu",
          "RateNow");
    engine::Node* no = Box(like, "NoThanks", kBottom, {200, 50}, {360, 120});
    Panel(no, kButton, Image::Shape::RoundedRect, 36);
    Clickable(no, [ui] { ui->NoThanks(); });
    Label(no, "Text", 44, kWhite, TextAlign::Center, kCentre, {0, 0}, {340, 110}, "Menu",
          "NoThanks");
    like->SetActive(false);
    ui->doYouLike = like;
}

}  // namespace game
