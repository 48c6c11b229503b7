#include "shops/BoostShopController.h"

#include <functional>

#include "core/CoreAudio.h"
#include "lang/AutoLang.h"
#include "lang/NumberText.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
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

namespace game {

void BoostShopController::Start() {
    if (fader)
        fader->fadeState = FadeState::Out;
    ShopScreen::StartBalance(Money, TargetMoney, TextMoney.get());

    boostsPanel.clear();
    items_.clear();
    std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
        if (!n->activeSelf())
            return;
        if (auto* panel = n->GetComponent<BoostPanel>()) {
            boostsPanel.emplace_back(panel);
            items_.push_back(panel->item);
        }
        for (engine::Node* child : n->children())
            collect(child);
    };
    if (content)
        collect(content.get());

    started_ = true;
    if (!BoostsDocument::LoadInto(items_))
        Save();  // the first opening stores the catalogue as authored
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
    switch (BoostPurchases::Buy(items_, static_cast<size_t>(index), TargetMoney)) {
        case BoostPurchases::Result::Bought:
            CoreAudio::PlayAudio(SoundEffect::Coin, {1.0f, 1.0f}, 0.7f);
            ShopScreen::SpendCoins();
            // The selection rule may have deselected another boost.
            ReCalculate();
            return;
        case BoostPurchases::Result::Upgraded:
            CoreAudio::PlayAudio(SoundEffect::LevelUp, false);
            ShopScreen::SpendCoins();
            RecalculateOne(panel);
            if (auto* levelled = dynamic_cast<BoostWithLevels*>(panel->item.get()))
                BoostLevelController::SetItemLevel(panel->LevelPanel.get(), levelled->currentLevel);
            return;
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
    if (!BoostPurchases::Select(items_, static_cast<size_t>(index))) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        return;
    }
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    ReCalculate();
}

void BoostShopController::CanEnable(BuyableBoostItem& item, bool OnlyTrue) {
    BoostPurchases::CanEnable(items_, item, OnlyTrue);
}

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
    if (panel->SelectedMark)
        panel->SelectedMark->SetActive(false);
    if (!item.isEnabled) {
        setColor(panel->Background, disableColor);
        setText(panel->BtnText, AutoLang::getText(LangKeys::BoostsNotAvailable));
        setColor(panel->BtnImg, disableBtnColor);
        return;
    }
    if (auto* levelled = dynamic_cast<BoostWithLevels*>(&item)) {
        const int level = levelled->currentLevel;
        setText(panel->NumText, NumberText::General(levelled->ShownValue(level)));
        if (level < levelled->MaxLevel())
            setText(panel->BtnText,
                    levelled->symbolBeforNumber +
                        NumberText::General(levelled->ShownValue(level + 1)) + "\n" +
                        std::to_string(levelled->boostLevels[static_cast<size_t>(level)].price));
        else {
            setText(panel->BtnText, AutoLang::getText(LangKeys::BoostsMaxlvl));
            setColor(panel->BtnImg, disableBtnColor);
        }
        return;
    }
    if (auto* consumable = dynamic_cast<BuyableBoostItem*>(&item)) {
        setText(panel->NumText, "X" + std::to_string(consumable->count));
        setText(panel->BtnText,
                AutoLang::getText(LangKeys::BoostsBuy) + "\n" + std::to_string(consumable->price));
        setColor(panel->Background, consumable->isSelected ? selectedColor : normalBackColor);
        if (panel->SelectedMark)
            panel->SelectedMark->SetActive(consumable->isSelected);
        setText(panel->Hint,
                AutoLang::getText(consumable->isSelected ? LangKeys::BoostsInPlay
                                                         : LangKeys::BoostsTapToSelect));
    }
}

void BoostShopController::ReCalculate() {
    for (const auto& panel : boostsPanel)
        RecalculateOne(panel.get());
}

void BoostShopController::InitBoostLevels() {
    for (const auto& panel : boostsPanel)
        if (panel)
            if (auto* levelled = dynamic_cast<BoostWithLevels*>(panel->item.get()))
                BoostLevelController::Init(panel->LevelPanel.get(), *levelled);
}

void BoostShopController::LoadSaved() {
    BoostsDocument::LoadInto(items_);
}

void BoostShopController::Save() {
    if (started_)
        BoostsDocument::SaveBoosts(items_);
}

void BoostShopController::BackToGame() {
    ShopScreen::BackToGame(leaving_, fader.get(), true);
}

void BoostShopController::PlanetShop() {
    ShopScreen::ToShop(leaving_, SceneNameConstants::PlanetShop, true);
}

}  // namespace game
