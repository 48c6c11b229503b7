// The planet shop: the turning globe of the shown planet on a starry sky, its title with the
// underline that draws in, its stars and the scores they ask for, the action button, and the bar
// of ways out (the skin shop, the boost shop, back to the game). After the last planet, the daily
// well: its day and today's result on a line above the globe.

#include "core/CoreAudio.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "scenes/ShopSceneParts.h"
#include "session/Stars.h"
#include "session/StarsRequired.h"
#include "shops/LevelShop.h"
#include "shops/PlanetGlobe.h"
#include "shops/PlanetScr.h"
#include "shops/ShopScreen.h"
#include "ui/AnimPresets.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using namespace kit_names;
using glm::vec3;

// Where the planets stand: the centre sits in the space between the balance and the title.
const vec3 kCentre{0.0f, 4.2f, 0.0f}, kCentreSize{0.8f};
const vec3 kLeft{-14.0f, 4.2f, 0.0f}, kRight{14.0f, 4.2f, 0.0f}, kSideSize{0.3f};
// An empty star slot: dark, but opaque, so that the reveal's alpha brings it back as it was.
const vec4 kEmptyStar{0.30f, 0.34f, 0.45f, 1.0f};
// What opens a locked planet: a soft white, opaque for the same reason.
const vec4 kExplainText{0.86f, 0.89f, 0.96f, 1.0f};

engine::Prefab PlanetPicture() {
    return engine::Prefab{"PlanetPicture", [](Node& root) {
                              auto* scr = root.AddComponent<PlanetScr>();
                              scr->StandartCoord = kCentre;
                              scr->StandartSize = kCentreSize;
                              scr->PreviousCoord = kLeft;
                              scr->PreviousSize = kSideSize;
                              scr->NextCoord = kRight;
                              scr->NextSize = kSideSize;
                              Node* tilt = root.AddChild("Tilt");
                              tilt->SetLocalEulerAngles({12.0f, 0.0f, -14.0f});
                              scr->globe = tilt->AddChild("Globe")->AddComponent<PlanetGlobe>();
                          }};
}

// Three star slots with the earned star on each, then the panel of the scores they ask for.
void BuildStars(Node* info, LevelShop* shop, std::vector<std::string>& alphaPaths) {
    Node* row = Kit::Box(info, "Stars", Kit::kBottom, {0, 585}, {600, 150});
    engine::Node* stars = row;
    AnimPresets::PrepareFade(stars);
    auto* s = row->AddComponent<Stars>();
    alphaPaths.push_back("Stars");
    for (int i = 0; i < 3; ++i) {
        const float x = -185.0f + 185.0f * static_cast<float>(i);
        const std::string slotName = "Slot" + std::to_string(i);
        Node* slot = Kit::AddIcon(row, slotName.c_str(), Icon::Star, kEmptyStar, Kit::kCentre,
                                  {x, 0}, {135, 135})
                         ->node();
        Node* star =
            Kit::AddIcon(slot, "Star", Icon::Star, Kit::kGold, Kit::kCentre, {0, 0}, {135, 135})
                ->node();
        star->SetActive(false);
        s->stars[static_cast<size_t>(i)] = star;
    }

    Node* panel = Kit::Box(info, "StarScores", Kit::kBottom, {0, 440}, {760, 125});
    Kit::Panel(panel, Kit::kPanel, Image::Shape::RoundedRect, 30);
    AnimPresets::PrepareFade(panel);
    ShowHideStyle style;
    style.slide = {0, -30};
    panel->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("Show", true, style));
    auto* required = panel->AddComponent<StarsRequired>();
    Kit::Label(panel, "Caption", 28, vec4(1, 1, 1, 0.75f), TextAlign::Center, Kit::kTop, {0, -8},
               {720, 40}, LangKeys::MenuStarScores)
        ->caption = true;
    Text* texts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const float x = -185.0f + 185.0f * static_cast<float>(i);
        const std::string name = "Score" + std::to_string(i);
        Node* cell = Kit::Box(panel, name.c_str(), Kit::kBottom, {x, 10}, {180, 60});
        Kit::AddIcon(cell, "Icon", Icon::Star, Kit::kGold, Kit::kLeft, {0, 0}, {34, 34});
        texts[i] = Kit::Label(cell, "Text", 38, Kit::kWhite, TextAlign::Center, Kit::kRight, {0, 0},
                              {136, 56});
    }
    required->star1Text = texts[0];
    required->star2Text = texts[1];
    required->star3Text = texts[2];
    s->starsRequired = required;
    shop->stars = s;
    shop->starsRequired = required;
}

}  // namespace

void BuildPlanetShopScene(engine::Scene& scene) {
    const ShopSceneFrame f =
        BuildShopFrame(scene, ShopStage{engine::Rgba8(10, 14, 38), engine::Rgba8(62, 44, 112)});
    Node* root = f.frame.root;
    auto* shop = AddShopController<LevelShop>(f);
    shop->PlanetPrefab = PlanetPicture();
    shop->stageCamera = scene.FindObjectOfType<engine::Camera>();
    shop->PreviousCoord = kLeft;
    shop->PreviousSize = kSideSize;
    shop->NextCoord = kRight;
    shop->NextSize = kSideSize;

    Node* planet = engine::Instantiate(shop->PlanetPrefab, nullptr, kCentre);
    planet->SetLocalScale(kCentreSize);
    shop->SelectPlanet = planet;

    // The planet's info, revealed again at the end of every move.
    Node* info = Kit::Stretched(root, "PlanetInfo");
    std::vector<std::string> alphaPaths{"Title", "BuyBtn", "BuyBtn/Text", "DailyInfo"};
    shop->NamePlanet = Kit::Label(info, "Title", 84, Kit::kWhite, TextAlign::Center, Kit::kBottom,
                                  {0, 790}, {900, 120});
    // The daily well's day and today's result, under the balance and above the globe.
    shop->DailyInfo = Kit::Label(info, "DailyInfo", 40, Kit::kWhite, TextAlign::Center, Kit::kTop,
                                 {0, -185}, {900, 60});
    Node* line = Kit::Box(info, "Underline", Kit::kBottom, {0, 768}, {420, 12});
    Image* underline = Kit::Panel(line, Kit::kGold, Image::Shape::RoundedRect, 6);
    underline->fillMethod = Image::FillMethod::Horizontal;
    underline->raycastTarget = false;
    shop->Podcherk = underline;
    BuildStars(info, shop, alphaPaths);
    // A planet not open yet: a lock where its stars would be and, where their scores would be,
    // what opens it.
    Node* lock =
        Kit::AddIcon(info, "LockBadge", Icon::Lock, Kit::kGold, Kit::kBottom, {0, 600}, {120, 120})
            ->node();
    lock->SetActive(false);
    shop->LockBadge = lock;
    Text* explain = Kit::Label(info, "Explain", 40, kExplainText, TextAlign::Center, Kit::kBottom,
                               {0, 440}, {900, 130});
    explain->wrap = true;
    explain->node()->SetActive(false);
    shop->Explain = explain;
    alphaPaths.insert(alphaPaths.end(), {"LockBadge", "Explain"});

    Node* buy = Kit::Box(info, "BuyBtn", Kit::kBottom, {0, 250}, {700, 165});
    shop->BuyBtnIm = Kit::Panel(buy, Kit::kGreen);
    engine::Button* buyButton = Kit::OnClick(buy, OnShop(shop, &LevelShop::BuyBtn));
    // The keyboard and a controller land on the action first; left and right on it bring in
    // the neighbours, as a swipe does.
    buyButton->focusPriority = 1;
    buyButton->onNavigate = ShopScreen::CarouselKeys(OnShop(shop, &LevelShop::MoveToPrevious),
                                                     OnShop(shop, &LevelShop::MoveToNext));
    shop->BuyBtnText = Kit::Label(buy, "Text", 60, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                                  {0, 0}, {660, 140});
    shop->AnimPlanet = info->AddComponent<engine::Animator>(AnimPresets::RevealOnToggle(
        "PlanetShow", AnimPresets::RevealClip("PlanetShow", alphaPaths, {"Underline"}, 0.35f)));
    for (Node* n : info->children())
        InRightHalf(n);
    // On a landscape screen the daily well's line goes beside the balance, clear of the title,
    // on two lines if it needs them.
    shop->DailyInfo->wrap = true;
    Kit::Landscape(shop->DailyInfo->node(), Kit::kTopRight, {-Kit::kEdge, -40}, {640, 120});

    // The globe fills the stage above the info (its tilt does not change a sphere's box).
    const float r = PlanetGlobe::kRadius * kCentreSize.x + 0.2f;
    std::vector<vec3> globe;
    for (float x : {-r, r})
        for (float y : {-r, r})
            for (float z : {-r, r})
                globe.push_back(kCentre + vec3(x, y, z));
    BuildStage(scene, f.frame, globe, 910.0f, OnShop(shop, &LevelShop::MoveToPrevious),
               OnShop(shop, &LevelShop::MoveToNext));
    FinishShopFrame(
        f.frame,
        {
            {"BlockShopBtn", LangKeys::MenuBlocks, Icon::Chest,
             OnShop(shop, &LevelShop::BlockShop)},
            {"BoostShopBtn", LangKeys::MenuBoosts, Icon::Bomb, OnShop(shop, &LevelShop::BoostShop)},
            {"BackButton", LangKeys::MenuBack, Icon::Back, OnShop(shop, &LevelShop::BackToGame)},
        });
}

}  // namespace game
