// The block-skin shop: a treasure chest of cubes on a dark stage, the shown skin set's model
// rising out of it; the set's title with its underline, the action button, arrows for those
// who would rather press than swipe, and the bar of ways out (the planet shop, back to the game).

#include <memory>

#include "audio/AudioResources.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "scenes/ShopSceneParts.h"
#include "shops/ChestAnim.h"
#include "shops/ShopBlockContr.h"
#include "shops/ShopModelStand.h"
#include "shops/ShopScreen.h"
#include "ui/AnimPresets.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using namespace kit_names;
using glm::vec3;

// Makes a new material on each call. The slabs given the same pointer share it, so a later colour
// change on that material would show on all of them.
std::shared_ptr<engine::Material> Paint(vec4 color) {
    auto m = std::make_shared<engine::Material>("Lit");
    m->SetColor("_BaseColor", color);
    return m;
}

// The cube is stretched through the node's own scale, so anything hung under a slab would be
// stretched with it. Parts that belong together are therefore siblings under an unscaled parent.
void Slab(Node* parent, const char* name, vec3 centre, vec3 size,
          const std::shared_ptr<engine::Material>& paint) {
    Node* n = parent->AddChild(name);
    n->SetLocalPosition(centre);
    n->SetLocalScale(size);
    n->AddComponent<engine::MeshRenderer>("Cube", paint);
}

// The chest: a wooden body with golden corners and bands on a dark plinth, and a lid hinged
// along the body's back top edge. Returns the lid.
Node* BuildChestModel(Node* chest) {
    const auto wood = Paint(engine::Rgba8(150, 92, 52));
    const auto darkWood = Paint(engine::Rgba8(96, 56, 32));
    const auto gold = Paint(engine::Rgba8(255, 200, 70));
    const auto inside = Paint(engine::Rgba8(40, 24, 18));
    const auto plinth = Paint(engine::Rgba8(36, 44, 72));
    // The plinth's top face lies at y = 0 (-0.2 + 0.4 / 2), so the body's heights are counted from
    // there.
    Slab(chest, "Plinth", {0, -0.2f, 0}, {8.0f, 0.4f, 6.0f}, plinth);
    Slab(chest, "Floor", {0, 0.2f, 0}, {6.0f, 0.4f, 4.0f}, darkWood);
    // Rests on the floor slab, whose top is at 0.2 + 0.2 = 0.4, and fills 0.4 to 0.5.
    Slab(chest, "Inside", {0, 0.45f, 0}, {5.2f, 0.1f, 3.2f}, inside);
    // Negative z faces the camera, which stands at z = -17. Front and back walls reach inward to z
    // = -1.6 and 1.6, and the side walls, 3.2 deep, fit exactly between them.
    Slab(chest, "Front", {0, 1.5f, -1.8f}, {6.0f, 3.0f, 0.4f}, wood);
    Slab(chest, "Back", {0, 1.5f, 1.8f}, {6.0f, 3.0f, 0.4f}, wood);
    Slab(chest, "Left", {-2.8f, 1.5f, 0}, {0.4f, 3.0f, 3.2f}, wood);
    Slab(chest, "Right", {2.8f, 1.5f, 0}, {0.4f, 3.0f, 3.2f}, wood);
    // The posts reach x = 2.85 + 0.25 = 3.1 while the walls end at 3.0, so the gold stands 0.1
    // proud and no faces coincide.
    for (float x : {-2.85f, 2.85f})
        for (float z : {-1.85f, 1.85f})
            Slab(chest, "Corner", {x, 1.5f, z}, {0.5f, 3.05f, 0.5f}, gold);
    // Sunk 0.02 into the front wall's face at z = -2.0 and standing 0.08 out of it.
    for (float x : {-1.6f, 1.6f})
        Slab(chest, "Band", {x, 1.5f, -2.03f}, {0.45f, 3.0f, 0.1f}, gold);

    Node* lid = chest->AddChild("Lid");
    // This node's origin is the hinge: the top of the walls (y = 3) at the outer face of the back
    // wall (z = 2). The lid's parts are shifted by z = -2 to lie centred over the body again, so
    // turning the node swings them about the back edge.
    lid->SetLocalPosition({0, 3.0f, 2.0f});
    Slab(lid, "Top", {0, 0.45f, -2.0f}, {6.1f, 0.9f, 4.1f}, wood);
    Slab(lid, "Rim", {0, 0.05f, -2.0f}, {6.2f, 0.2f, 4.2f}, darkWood);
    // Same x as the body's bands, so the gold runs on from the front wall over the closed lid.
    for (float x : {-1.6f, 1.6f})
        Slab(lid, "Band", {x, 0.47f, -2.0f}, {0.45f, 0.96f, 4.16f}, gold);
    // Hangs from the lid to 0.45 below the hinge's height. In chest space its back face is at z =
    // 2 - 4.1 + 0.07 = -2.03, which clears the front wall at -2.0.
    Slab(lid, "Lock", {0, 0.05f, -4.1f}, {0.9f, 1.0f, 0.14f}, gold);
    Slab(lid, "Keyhole", {0, 0.0f, -4.18f}, {0.22f, 0.4f, 0.05f}, inside);
    return lid;
}

}  // namespace

void BuildBlockShopScene(engine::Scene& scene) {
    ShopStage stage{engine::Rgba8(16, 22, 48), engine::Rgba8(96, 66, 70)};
    stage.cameraPosition = {0.0f, 9.0f, -17.0f};
    stage.cameraEuler = {24.0f, 0.0f, 0.0f};
    const ShopSceneFrame f = BuildShopFrame(scene, stage);
    Node* root = f.frame.root;
    auto* shop = AddShopController<ShopBlockContr>(f);
    shop->defaultColor = Kit::kGreen;
    shop->selectedColor = engine::Rgba8(64, 140, 220, 240);
    shop->shortColor = Kit::kButton;

    // The chest, its animations and their events, its own sound channel, the model's stand.
    Node* chest = scene.CreateNode("Chest");
    chest->SetLocalPosition({0.0f, 1.2f, 0.0f});
    chest->SetLocalEulerAngles({0.0f, -18.0f, 0.0f});
    BuildChestModel(chest);
    auto* chestAnimator = chest->AddComponent<engine::Animator>(
        AnimPresets::Chest("Lid", {0.0f, 0.0f, 0.0f}, {105.0f, 0.0f, 0.0f}));
    chest->AddComponent<engine::AudioSource>()->SetVolume(0.8f);
    auto* chestEvents = chest->AddComponent<ChestAnim>();
    chestEvents->blockContr = shop;
    chestEvents->openChest = AudioResources::Clip("Sound/Pop.wav");
    chestEvents->closeChest = AudioResources::Clip("Sound/Whoosh.wav");
    shop->chestAnim = chestAnimator;
    Node* stand = chest->AddChild("BlockParent");
    auto* standMotion = stand->AddComponent<ShopModelStand>();
    standMotion->chest = chestAnimator;
    stand->SetLocalPosition(standMotion->hiddenPosition);
    stand->SetLocalScale(vec3(standMotion->hiddenScale));
    shop->blockParent = stand;

    // The set's info, revealed again after every swap.
    Node* info = Kit::Stretched(root, "BlockInfo");
    shop->NameBlock = Kit::Label(info, "Title", 84, Kit::kWhite, TextAlign::Center, Kit::kBottom,
                                 {0, 505}, {700, 120});
    Node* line = Kit::Box(info, "Underline", Kit::kBottom, {0, 482}, {420, 12});
    Image* underline = Kit::Panel(line, Kit::kGold, Image::Shape::RoundedRect, 6);
    underline->fillMethod = Image::FillMethod::Horizontal;
    underline->raycastTarget = false;
    shop->Podcherk = underline;
    Node* buy = Kit::Box(info, "BuyBtn", Kit::kBottom, {0, 260}, {700, 165});
    shop->BuyBtnIm = Kit::Panel(buy, shop->selectedColor);
    engine::Button* buyButton = Kit::OnClick(buy, OnShop(shop, &ShopBlockContr::BuyBtn));
    // The keyboard and a controller land on the action first; left and right on it swap the
    // set in the chest, as a swipe does.
    buyButton->focusPriority = 1;
    buyButton->onNavigate = ShopScreen::CarouselKeys(OnShop(shop, &ShopBlockContr::MoveToPrevious),
                                                     OnShop(shop, &ShopBlockContr::MoveToNext));
    shop->BuyBtnText = Kit::Label(buy, "Text", 60, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                                  {0, 0}, {660, 140});
    shop->AnimBlock = info->AddComponent<engine::Animator>(AnimPresets::RevealOnToggle(
        "PlanetShow",
        AnimPresets::RevealClip("PlanetShow", {"Title", "BuyBtn", "BuyBtn/Text"}, {"Underline"})));

    for (Node* n : info->children())
        InRightHalf(n);

    // The chest on its plinth, its lid open and the model risen out of it, fills the stage.
    std::vector<vec3> box;
    for (float x : {-4.8f, 4.8f})
        for (float y : {0.8f, 9.0f})
            for (float z : {-4.2f, 4.2f})
                box.push_back(vec3(x, y, z));
    BuildStage(scene, f.frame, box, 630.0f, OnShop(shop, &ShopBlockContr::MoveToPrevious),
               OnShop(shop, &ShopBlockContr::MoveToNext));

    FinishShopFrame(f.frame, {
                                 {"PlanetShopBtn", LangKeys::MenuPlanets, Icon::Planet,
                                  OnShop(shop, &ShopBlockContr::PlanetShop)},
                                 {"BackButton", LangKeys::MenuBack, Icon::Back,
                                  OnShop(shop, &ShopBlockContr::BackToGame)},
                             });
}

}  // namespace game
