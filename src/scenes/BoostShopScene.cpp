// The boost shop: a scrolling column of one panel per boost of the catalogue under the balance,
// and the bar of ways out (the planet shop, back to the game). A consumable's panel is a button
// of its own: a tap takes the boost into play or leaves it out, and its colour and mark show
// which; its buy button buys a unit. A levelled boost's panel shows its level pips and buys the
// next level.

#include <string>

#include "lang/LangGroupConstants.h"
#include "lang/LangText.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/ShopSceneParts.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostItemSO.h"
#include "shops/BoostPanel.h"
#include "shops/BoostShopController.h"
#include "shops/BoostWithLevelsSO.h"
#include "shops/ShopScreen.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using namespace kit_names;

constexpr float kPanelHeight = 270.0f;

BoostPanel* BuildPanel(Node* content, const std::shared_ptr<const BoostItemSO>& asset, int index,
                       BoostShopController* shop) {
    const std::shared_ptr<BoostItem> probe = asset ? asset->CloneItem() : nullptr;
    const std::string name = probe ? probe->uniqName : std::string();
    const bool consumable = dynamic_cast<const BoostWithLevelsSO*>(asset.get()) == nullptr;
    Node* node = Kit::Box(content, ("Boost" + std::to_string(index)).c_str(), Kit::kTop, {0, 0},
                          {1000, kPanelHeight});
    auto* panel = node->AddComponent<BoostPanel>();
    panel->boostItem = asset;
    panel->Background = Kit::Panel(node, shop->normalBackColor, Image::Shape::RoundedRect, 34);
    const engine::Ref<BoostShopController> s(shop);
    const engine::Ref<BoostPanel> p(panel);
    if (consumable)
        Kit::OnClick(node, [s, p] {
            if (s && p)
                s->SetBoostBtn(p.get());
        });

    // The icon on a round badge, the number under it. A factor's icon carries its value, under
    // a smaller picture.
    const auto* levelledAsset = dynamic_cast<const BoostWithLevelsSO*>(asset.get());
    const bool factor = levelledAsset && !levelledAsset->boostWithLevels.symbolBeforNumber.empty();
    Node* badge = Kit::Box(node, "Badge", Kit::kTopLeft, {30, -22}, {136, 136});
    Kit::Panel(badge, Kit::WithAlpha(Kit::kPanel, 0.85f), Image::Shape::Circle)->raycastTarget =
        false;
    const Icon picture = asset ? IconPainter::FromName(asset->icon.c_str()) : Icon::None;
    panel->Icon =
        factor ? Kit::AddIcon(badge, "Icon", picture, Kit::kGold, Kit::kTop, {0, -14}, {60, 60})
               : Kit::AddIcon(badge, "Icon", picture, Kit::kWhite, Kit::kCentre, {0, 0}, {92, 92});
    if (factor)
        panel->IconValue = Kit::Label(badge, "Value", 40, Kit::kGold, TextAlign::Center,
                                      Kit::kBottom, {0, 18}, {120, 50});
    // The mark of a boost in play sits on the icon's corner.
    Node* mark = Kit::AddIcon(panel->Icon->node(), "Selected", Icon::Check, Kit::kGreen,
                              Kit::kTopRight, {38, 38}, {56, 56})
                     ->node();
    mark->SetActive(false);
    panel->SelectedMark = mark;
    Node* counter = Kit::Box(node, "Counter", Kit::kBottomLeft, {18, 14}, {160, 62});
    panel->Counter = counter;
    panel->NumText = Kit::Label(counter, "Num", 44, consumable ? Kit::kGold : Kit::kCyan,
                                TextAlign::Center, Kit::kCentre, {0, 0}, {160, 62});

    // Name and what it does.
    Kit::Label(node, "Name", 46, Kit::kWhite, TextAlign::Left, Kit::kTopLeft, {200, -16}, {490, 60})
        ->node()
        ->AddComponent<LangText>(LangGroupConstants::Boosts, name);
    Text* desc = Kit::Label(node, "Desc", 30, vec4(1, 1, 1, 0.78f), TextAlign::Left, Kit::kTopLeft,
                            {200, -80}, {490, 112});
    desc->wrap = true;
    desc->bestFit = false;
    desc->valign = engine::VerticalAlign::Top;
    desc->lineSpacing = 0.95f;
    desc->node()->AddComponent<LangText>(LangGroupConstants::Boosts, name + "Desc");

    // Level pips, or the hint of a consumable.
    if (consumable) {
        panel->Hint = Kit::Label(node, "Hint", 30, vec4(1, 1, 1, 0.6f), TextAlign::Left,
                                 Kit::kBottomLeft, {200, 16}, {490, 46});
    } else {
        Node* pips = Kit::Box(node, "Levels", Kit::kBottomLeft, {200, 20}, {490, 44});
        Node* pip = Kit::Box(pips, "Pip", Kit::kLeft, {0, 0}, {44, 44});
        Image* img = Kit::Panel(pip, Kit::kGold, Image::Shape::RoundedRect, 10);
        img->lineWidth = 5;
        img->raycastTarget = false;
        panel->LevelPanel = pips;
    }

    // The buy button: what it buys and the value that brings, over its price by a coin.
    Node* buy = Kit::Box(node, "BuyBtn", Kit::kRight, {-22, 0}, {270, 200});
    panel->BtnImg = Kit::Panel(buy, Kit::kGreen, Image::Shape::RoundedRect, 30);
    Kit::OnClick(buy, [s, p] {
        if (s && p)
            s->BuyBoostBtn(p.get());
    });
    panel->BtnText =
        Kit::Label(buy, "Text", 34, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -12}, {250, 48});
    panel->BtnValue = Kit::Label(buy, "Value", 44, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                                 {0, 4}, {250, 56});
    Node* price = Kit::Box(buy, "Price", Kit::kBottom, {0, 14}, {250, 60});
    Kit::AddIcon(price, "Coin", Icon::Coin, Kit::kGold, Kit::kLeft, {28, 0}, {46, 46});
    panel->PriceText =
        Kit::Label(price, "Text", 44, Kit::kWhite, TextAlign::Left, Kit::kLeft, {84, 0}, {150, 56});
    panel->PriceRow = price;
    return panel;
}

}  // namespace

void BuildBoostShopScene(engine::Scene& scene) {
    const ShopSceneFrame f =
        BuildShopFrame(scene, ShopStage{engine::Rgba8(10, 16, 40), engine::Rgba8(40, 70, 110)});
    Node* root = f.frame.root;
    auto* shop = AddShopController<BoostShopController>(f);
    shop->normalBackColor = Kit::kButton;
    shop->selectedColor = engine::Rgba8(36, 112, 178, 245);
    shop->disableColor = engine::Rgba8(44, 48, 62, 225);
    shop->normalBtnColor = Kit::kGreen;
    shop->disableBtnColor = engine::Rgba8(78, 84, 100);

    // The column of panels, scrolling between the message row and the bottom bar, as tall as the
    // screen allows.
    Node* view = Kit::Stretched(root, "BoostList");
    engine::RectTransform::Of(view)->Stretch({0.5f, 0}, {0.5f, 1}, {-520, 240}, {-520, 310});
    Kit::Landscape(
        view, engine::RectPlacement::Stretched({0.5f, 0}, {0.5f, 1}, {-520, 240}, {-520, 200}));
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = engine::RectTransform::Create(view, "Content");
    content->Stretch({0, 1}, {1, 1});
    auto* layout = content->node()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 20;
    layout->paddingTop = 10;
    layout->paddingBottom = 10;
    layout->paddingLeft = layout->paddingRight = 20;
    layout->fitHeight = true;
    scroll->content = content;
    shop->content = content->node();
    BoostCatalogue::EnsureLoaded();
    int index = 0;
    for (const auto& asset : BoostCatalogue::Assets())
        BuildPanel(content->node(), asset, index++, shop);

    FinishShopFrame(f.frame, {
                                 {"PlanetShopBtn", LangKeys::MenuPlanets, Icon::Planet,
                                  OnShop(shop, &BoostShopController::PlanetShop)},
                                 {"BackButton", LangKeys::MenuBack, Icon::Back,
                                  OnShop(shop, &BoostShopController::BackToGame)},
                             });
}

}  // namespace game
