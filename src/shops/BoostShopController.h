#pragma once
// The boost shop: the balance and one panel per boost of the catalogue. On a consumable's panel
// the player buys units and taps the panel to take the boost into play or leave it out; on a
// levelled boost's panel the player buys the next level. Purchases, upgrades and selections go
// through BoostPurchases, which stores "BoostsSave" and "Money" at once; the shop adds the
// sounds and redraws the panels.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTypes.h"
#include "shops/BoostItem.h"

namespace game {

class BoostPanel;
class BuyableBoostItem;
class ScreenFader;

class BoostShopController : public engine::Component {
  public:
    engine::Ref<ScreenFader> fader;
    float Money = 0.0f;  // displayed, trails TargetMoney
    engine::Ref<engine::Text> TextMoney;
    float TargetMoney = 0.0f;  // the real balance: every test and purchase uses it
    engine::Ref<engine::Node> content;
    // The panels in display order; their items are the shop's working copy of the catalogue.
    std::vector<engine::Ref<BoostPanel>> boostsPanel;
    glm::vec4 normalBackColor = engine::Rgba8(68, 190, 67);
    glm::vec4 selectedColor = engine::Rgba8(67, 141, 190);
    glm::vec4 disableColor = engine::Rgba8(72, 114, 71);
    glm::vec4 normalBtnColor = engine::Rgba8(72, 114, 71);
    glm::vec4 disableBtnColor = engine::Rgba8(72, 114, 71);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // A panel's buy button: one more unit, or the next level.
    void BuyBoostBtn(BoostPanel* panel);
    // A consumable panel's selection: selects or deselects the boost. A boost that left play to
    // keep within the kinds allowed (a unit bought or a boost selected) is named in a tooltip.
    void SetBoostBtn(BoostPanel* panel);
    // The selection rule (see BoostPurchases::CanEnable), over the panels' items.
    void CanEnable(BuyableBoostItem& item, bool OnlyTrue);
    void RecalculateOne(BoostPanel* panel);
    void ReCalculate();
    void InitBoostLevels();
    // Merges the stored document into the panels' items, or stores them. (Not named Load: that
    // is the engine's load step, which runs before the panels have their items.)
    void LoadSaved();
    void Save();
    void BackToGame();
    void PlanetShop();

    // The panels' items in display order (shared with the panels).
    const BoostItemList& items() const { return items_; }

    // How long the word on a boost that left play stays on screen.
    static constexpr float kLeftPlaySeconds = 4.0f;

  private:
    int IndexOf(const BoostPanel* panel) const;
    std::vector<std::string> SelectedNames() const;
    // Names in a tooltip each boost of `before` that is no longer selected.
    void SayWhoLeftPlay(const std::vector<std::string>& before);
    BoostItemList items_;
    bool started_ = false;
    bool leaving_ = false;
};

}  // namespace game
