/*
 * Runs the boost shop screen over a list of panels and a parallel list of their items. Start
 * gathers both from the node tree, merges the stored state into the items and draws the panels. A
 * tap is turned into an index, handed to BoostPurchases, and answered with a sound, tooltips and a
 * redraw. The items are shared with the panels, so a change made through the list is what the
 * panels then show. Purchases and price tests use TargetMoney, while Money is only the number on
 * screen.
 */
#include "shops/BoostShopController.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/CoreAudio.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"
#include "lang/NumberText.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "shops/BoostLevelController.h"
#include "shops/BoostPanel.h"
#include "shops/BoostPurchases.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "shops/ShopScreen.h"
#include "ui/Tooltips.h"
#include "ui/WidgetKit.h"

namespace game {

void BoostShopController::Start() {
    if (fader)
        fader->fadeState = FadeState::Out;
    // The balance comes before ReCalculate, which tests every price against TargetMoney.
    ShopScreen::StartBalance(Money, TargetMoney, TextMoney.get());

    boostsPanel.clear();
    items_.clear();
    std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
        // An inactive node hides its whole subtree, so panels below it are neither listed nor
        // stored.
        if (!n->activeSelf())
            return;
        if (auto* panel = n->GetComponent<BoostPanel>()) {
            boostsPanel.emplace_back(panel);
            // Pushed together with the panel, even when the item is null, so that one index serves
            // both lists. IndexOf and the calls to BoostPurchases depend on this.
            items_.push_back(panel->item);
        }
        // A node comes before its children and the children in their own order, which makes the
        // list order the display order and also the order of the stored entries.
        for (engine::Node* child : n->children())
            collect(child);
    };
    if (content)
        collect(content.get());

    // Save does nothing until this is set, so it has to come before the first save just below.
    started_ = true;
    if (!BoostsDocument::LoadInto(items_))
        Save();  // the first opening stores the catalogue as authored
    // Drawing waits for the merge; before it the items hold the levels, counts and selections of
    // their assets.
    ReCalculate();
    InitBoostLevels();
}

void BoostShopController::Update() {
    ShopScreen::BackKeyGoesBack();
}

void BoostShopController::FixedUpdate() {
    ShopScreen::ChaseBalance(Money, TargetMoney, TextMoney.get());
}

void BoostShopController::OnApplicationPause(bool paused) {
    if (paused)
        Save();
}

void BoostShopController::OnApplicationQuit() {
    Save();
}

void BoostShopController::OnDestroy() {
    Save();
}

int BoostShopController::IndexOf(const BoostPanel* panel) const {
    for (size_t i = 0; i < boostsPanel.size(); ++i)
        if (boostsPanel[i].get() == panel)
            return static_cast<int>(i);
    return -1;
}

void BoostShopController::BuyBoostBtn(BoostPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0 || !panel->item || leaving_)
        return;
    // Noted before the purchase, because Buy may deselect another boost and the names could not be
    // recovered afterwards.
    const std::vector<std::string> inPlay = SelectedNames();
    // TargetMoney goes in by reference and is lowered at once on success; the displayed Money
    // catches up in FixedUpdate.
    switch (BoostPurchases::Buy(items_, static_cast<size_t>(index), TargetMoney)) {
        case BoostPurchases::Result::Bought:
            CoreAudio::PlayAudio(SoundEffect::Coin, {1.0f, 1.0f}, 0.7f);
            ShopScreen::SpendCoins();
            // The selection rule may have deselected another boost.
            SayWhoLeftPlay(inPlay);
            ReCalculate();
            return;
        case BoostPurchases::Result::Upgraded:
            CoreAudio::PlayAudio(SoundEffect::LevelUp, false);
            ShopScreen::SpendCoins();
            // The balance went down: every price is drawn against it again.
            ReCalculate();
            if (auto* levelled = dynamic_cast<BoostWithLevels*>(panel->item.get()))
                BoostLevelController::SetItemLevel(panel->LevelPanel.get(), levelled->currentLevel);
            return;
        // The one refusal without a sound; the other three break out of the switch to the shared
        // refusal sound below it.
        case BoostPurchases::Result::NoItem:
            return;
        case BoostPurchases::Result::NotEnoughMoney:
            ShopScreen::SayNotEnoughMoney();
            break;
        case BoostPurchases::Result::NotEnabled:
        case BoostPurchases::Result::MaxLevel:
            break;
    }
    CoreAudio::PlayAudio(SoundEffect::Refuse, false);
}

void BoostShopController::SetBoostBtn(BoostPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0 || leaving_)
        return;
    const std::vector<std::string> inPlay = SelectedNames();
    if (!BoostPurchases::Select(items_, static_cast<size_t>(index))) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        return;
    }
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    SayWhoLeftPlay(inPlay);
    ReCalculate();
}

// Returns copies of the names, so a list taken before a change still tells the old state after the
// flags have moved.
std::vector<std::string> BoostShopController::SelectedNames() const {
    std::vector<std::string> names;
    for (const auto& item : items_)
        if (const auto* c = dynamic_cast<const BuyableBoostItem*>(item.get()); c && c->isSelected)
            names.push_back(c->uniqName);
    return names;
}

// Compares by name the selection before a change with the one now. If A and B were in play and now
// B and C are, A alone is announced; C is new and gets no word.
void BoostShopController::SayWhoLeftPlay(const std::vector<std::string>& before) {
    const std::vector<std::string> now = SelectedNames();
    for (const std::string& name : before)
        if (std::find(now.begin(), now.end(), name) == now.end())
            Tooltips::Say(AutoLang::Fill(LangKeys::BoostsLeftPlay,
                                         {AutoLang::getText(LangGroupConstants::Boosts, name)}),
                          kLeftPlaySeconds);
}

void BoostShopController::CanEnable(BuyableBoostItem& item, bool OnlyTrue) {
    BoostPurchases::CanEnable(items_, item, OnlyTrue);
}

namespace {

// The buy button: `caption` over `value` and the price by a coin, or, without a price, the
// caption alone in the middle. A price the balance does not pay shows before any tap: the
// button in the plain colour and the price in red.
void ShowButton(BoostPanel& panel, const std::string& caption, const std::string& value,
                std::optional<std::int32_t> price, bool affordable, glm::vec4 buyColor,
                glm::vec4 plainColor) {
    if (panel.BtnText) {
        panel.BtnText->SetText(caption);
        auto* rt = engine::RectTransform::Of(panel.BtnText->node());
        // With a price the caption moves to the top to leave room for the value and the price;
        // without one it takes the middle of the button. It is placed on every call, since the
        // same button can go from one state to the other when the last level is bought.
        if (price)
            rt->Place(WidgetKit::kTop, {0, -12}, {250, 48});
        else
            rt->Place(WidgetKit::kCentre, {0, 0}, {250, 180});
    }
    if (panel.BtnValue) {
        panel.BtnValue->SetText(value);
        // The value needs a price beside it: at the highest level, or for a boost not offered,
        // there is nothing a tap would bring.
        panel.BtnValue->node()->SetActive(price && !value.empty());
    }
    if (panel.PriceRow)
        panel.PriceRow->SetActive(price.has_value());
    if (panel.PriceText && price) {
        panel.PriceText->SetText(std::to_string(*price));
        panel.PriceText->SetColor(affordable ? WidgetKit::kWhite : ShopScreen::kShortColor);
    }
    if (panel.BtnImg)
        panel.BtnImg->SetColor(price && affordable ? buyColor : plainColor);
}

}  // namespace

void BoostShopController::RecalculateOne(BoostPanel* panel) {
    if (!panel || !panel->item)
        return;
    BoostItem& item = *panel->item;
    auto setText = [](const engine::Ref<engine::Text>& t, const std::string& s) {
        if (t)
            t->SetText(s);
    };
    auto setColor = [](const engine::Ref<engine::Image>& img, glm::vec4 c) {
        if (img)
            img->SetColor(c);
    };
    // Cleared first because the branches for boosts not offered and for levelled boosts return
    // without touching it. Only the consumable branch can show it again.
    if (panel->SelectedMark)
        panel->SelectedMark->SetActive(false);
    // A factor's value is on its icon, with its symbol (the number under it would repeat it),
    // whether the boost is offered or not.
    if (auto* levelled = dynamic_cast<const BoostWithLevels*>(&item);
        levelled && panel->IconValue) {
        panel->IconValue->SetText(
            levelled->symbolBeforNumber +
            NumberText::General(levelled->ShownValue(levelled->currentLevel)));
        if (panel->Counter)
            panel->Counter->SetActive(false);
    }
    if (!item.isEnabled) {
        setColor(panel->Background, disableColor);
        ShowButton(*panel, AutoLang::getText(LangKeys::BoostsNotAvailable), {}, std::nullopt, false,
                   normalBtnColor, disableBtnColor);
        return;
    }
    if (auto* levelled = dynamic_cast<BoostWithLevels*>(&item)) {
        const int level = levelled->currentLevel;
        // With offsetValue 1, divider 0.5 and level 2, the value now is 2, and the button offers
        // level 3 with 2.5. The symbol goes before the button's value but not before this number.
        const std::string value = NumberText::General(levelled->ShownValue(level));
        setText(panel->NumText, value);
        if (const std::optional<std::int32_t> price = levelled->NextLevelPrice())
            ShowButton(
                *panel, AutoLang::Fill(LangKeys::BoostsLevel, {std::to_string(level + 1)}),
                levelled->symbolBeforNumber + NumberText::General(levelled->ShownValue(level + 1)),
                price, ShopScreen::CanPay(TargetMoney, *price), normalBtnColor, disableBtnColor);
        else
            ShowButton(*panel, AutoLang::getText(LangKeys::BoostsMaxlvl), {}, std::nullopt, false,
                       normalBtnColor, disableBtnColor);
        return;
    }
    if (auto* consumable = dynamic_cast<BuyableBoostItem*>(&item)) {
        setText(panel->NumText, "X" + std::to_string(consumable->count));
        ShowButton(*panel, AutoLang::getText(LangKeys::BoostsBuy), "+1", consumable->price,
                   ShopScreen::CanPay(TargetMoney, consumable->price), normalBtnColor,
                   disableBtnColor);
        setColor(panel->Background, consumable->isSelected ? selectedColor : normalBackColor);
        if (panel->SelectedMark)
            panel->SelectedMark->SetActive(consumable->isSelected);
        setText(panel->Hint,
                AutoLang::getText(consumable->isSelected ? LangKeys::BoostsInPlay
                                                         : LangKeys::BoostsTapToSelect));
    }
}

// Redraws every panel after any change, since one purchase lowers the balance all prices are
// tested against, and one selection can take another panel's boost out of play.
void BoostShopController::ReCalculate() {
    for (const auto& panel : boostsPanel)
        RecalculateOne(panel.get());
}

// Skips panels whose item is null or not levelled. It reads currentLevel, so it runs after the
// stored levels are merged.
void BoostShopController::InitBoostLevels() {
    for (const auto& panel : boostsPanel)
        if (panel)
            if (auto* levelled = dynamic_cast<BoostWithLevels*>(panel->item.get()))
                BoostLevelController::Init(panel->LevelPanel.get(), *levelled);
}

// Merges only; the panels keep their old look until ReCalculate runs.
void BoostShopController::LoadSaved() {
    BoostsDocument::LoadInto(items_);
}

void BoostShopController::Save() {
    // A pause, quit or destroy can come before Start, when items_ is still empty. Saving then
    // would replace the player's stored boosts with an empty list.
    if (started_)
        BoostsDocument::SaveBoosts(items_);
}

// Both ways out pass leaving_ along; once it is set, BuyBoostBtn and SetBoostBtn ignore further
// taps.
void BoostShopController::BackToGame() {
    ShopScreen::BackToGame(leaving_, fader.get(), true);
}

void BoostShopController::PlanetShop() {
    ShopScreen::ToShop(leaving_, SceneNameConstants::PlanetShop, true);
}

}  // namespace game
