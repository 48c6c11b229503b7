/*
 * Runs a screen that shows one skin set at a time, sells it for money and puts an owned set in
 * use. Load makes the copy of the sets that everything else works on, so it has to run before
 * Start, which restores the chosen set, the purchases and the balance. A move changes
 * SelectBlockNum and closes the chest; startAnimOpenChest then builds the new model and
 * CreatedToSelect dresses the widgets for it. SelectBlockNum is the set being viewed,
 * CurrentBlocks the one in use. Purchases are checked against TargetMoney, while Money only trails
 * it for display.
 */
#include "shops/ShopBlockContr.h"

#include <fmt/format.h>
#include <algorithm>
#include <glm/common.hpp>
#include <limits>

#include "core/AuthoredData.h"
#include "core/BlockSettings.h"
#include "core/CoreAudio.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"
#include "platform/anim/Animator.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "shops/ShopScreen.h"
#include "ui/WidgetKit.h"

namespace game {

// An empty list gives an empty string, which does not survive the round trip: GetArrayBoolFString
// turns it into a list of one flag.
std::string ShopBlockContr::GetStringFArrayBool(const std::vector<bool>& Array) {
    std::string out;
    for (size_t i = 0; i < Array.size(); ++i) {
        if (i > 0)
            out += ',';
        out += Array[i] ? "True" : "False";
    }
    return out;
}

std::vector<bool> ShopBlockContr::GetArrayBoolFString(const std::string& ArrayStr) {
    std::vector<bool> flags;
    size_t start = 0;
    while (true) {
        const size_t comma = ArrayStr.find(',', start);
        const std::string_view piece = std::string_view(ArrayStr).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start);
        // The comparison is exact, so in "True, True" the second piece starts with a space and
        // reads as false.
        flags.push_back(piece == "True");
        if (comma == std::string::npos)
            break;
        // After a trailing comma start equals the length of the text, which substr still accepts.
        // "True," therefore gives two flags, true and false.
        start = comma + 1;
    }
    return flags;
}

std::string ShopBlockContr::SetTitle(const std::string& name) {
    const std::string text = AutoLang::getText(LangGroupConstants::Skins, name);
    return text.empty() || text == AutoLang::kNotTranslated ? name : text;
}

// Counts 0 until Load has run, so the range checks in MakeModel and CanSwap refuse instead of
// reaching through a null pointer.
int ShopBlockContr::setCount() const {
    return blockSettings ? static_cast<int>(blockSettings->blockSets.size()) : 0;
}

void ShopBlockContr::Load() {
    if (!blockSettingsSO)
        blockSettingsSO = AuthoredData::MakeBlockSettings();
    // A copy down to the sets themselves: marking a purchase must not reach the authored sets.
    blockSettings = std::make_shared<BlockSettings>(*blockSettingsSO);
    for (auto& set : blockSettings->blockSets)
        if (set)
            set = set->Clone();
}

void ShopBlockContr::Start() {
    if (fader)
        fader->fadeState = FadeState::Out;
    PrefKeys::CurrentBlocks.StoreFallbackIfMissing();
    int n = PrefKeys::CurrentBlocks.Get();
    if (n >= setCount()) {
        engine::Log::Warning("CurrentBlocks = {} names no skin set; showing skin set 0", n);
        n = 0;
    }
    // After the fallback only the members hold 0. The stored number stays as it was until BuyBtn
    // stores a new choice.
    CurrentBlocks = SelectBlockNum = n;
    if (BuyBtnIm)
        BuyBtnIm->SetColor(selectedColor);
    if (BuyBtnText)
        BuyBtnText->SetText(AutoLang::getText(LangKeys::PlanetShopSelected));
    SelectBlock = MakeModel(n);

    // With nothing stored, the authored purchase flags stand. With three sets and "True,False"
    // stored, the first two are overwritten and the third keeps its authored flag.
    if (const std::optional<std::string> stored = PrefKeys::BuyBlocks.Stored()) {
        const std::vector<bool> flags = GetArrayBoolFString(*stored);
        // Sets without a flag keep their authored value; flags without a set are ignored.
        for (size_t i = 0; i < flags.size() && i < blockSettings->blockSets.size(); ++i)
            blockSettings->blockSets[i]->isPurchased = flags[i];
    }

    ShopScreen::StartBalance(Money, TargetMoney, TextMoney.get());
    if (NameBlock && n < setCount())
        NameBlock->SetText(SetTitle(blockSettings->blockSets[static_cast<size_t>(n)]->name));
}

engine::Node* ShopBlockContr::MakeModel(int set) {
    if (!blockParent || set < 0 || set >= setCount())
        return nullptr;
    const engine::Prefab* prefab =
        blockSettings->blockSets[static_cast<size_t>(set)]->prefabForShop;
    if (!prefab)
        return nullptr;
    engine::Node* model = engine::Instantiate(*prefab, blockParent.get(), blockParent->position(),
                                              blockParent->rotation());
    // The model's cubes sit at whole cells from its corner; centre them on the stand.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // The upper corner starts at lowest() because min() of a float is a tiny positive number,
    // which would win over cubes whose coordinates are all negative.
    for (engine::Node* cube : model->children()) {
        lo = glm::min(lo, cube->localPosition());
        hi = glm::max(hi, cube->localPosition());
    }
    // Cubes at x = 0 to 3 have their middle at 1.5, so the model moves by -1.5 and turns about its
    // centre when the stand rotates.
    if (model->childCount() > 0)
        model->SetLocalPosition(-(lo + hi) * 0.5f);
    return model;
}

void ShopBlockContr::Update() {
    if (ShopScreen::BackKeyGoesBack())
        return;
    // Swipes count while the chest stands open.
    ShopScreen::FollowSwipes(TouchDeltaPosition, [this](bool next) {
        // With two fingers swiping in one frame this runs twice; the first call clears "IsOpen",
        // so the second does nothing.
        if (chestAnim && chestAnim->GetBool("IsOpen"))
            StartSwap(next);
    });
}

void ShopBlockContr::FixedUpdate() {
    ShopScreen::ChaseBalance(Money, TargetMoney, TextMoney.get());
}

// The flag alone is not enough: it turns true in startAnimOpenChest while the closing clip may
// still be current. Waiting for the opening clip keeps a new swap from starting before the
// animator has left the old one.
bool ShopBlockContr::CanSwap() const {
    return chestAnim && chestAnim->GetBool("IsOpen") &&
           chestAnim->currentClipName() == "OpenChest" && setCount() > 0 && !leaving_;
}

void ShopBlockContr::MoveToNext() {
    StartSwap(true);
}

void ShopBlockContr::MoveToPrevious() {
    StartSwap(false);
}

void ShopBlockContr::StartSwap(bool next) {
    if (!CanSwap())
        return;
    const int n = setCount();
    // The carousel wraps at both ends: with three sets, next goes from 2 to 0 and previous from 0
    // to 2.
    if (next)
        SelectBlockNum = SelectBlockNum >= n - 1 ? 0 : SelectBlockNum + 1;
    else
        SelectBlockNum = SelectBlockNum <= 0 ? n - 1 : SelectBlockNum - 1;
    if (AnimBlock)
        AnimBlock->SetUpdateMode(engine::AnimatorUpdateMode::OnlyWhileVisible);
    if (NameBlock)
        NameBlock->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    ShopScreen::HideBuyButton(Podcherk.get(), BuyBtnIm.get(), BuyBtnText.get());
    // CanSwap has already checked chestAnim. Clearing the flag blocks further swaps and purchases
    // until startAnimOpenChest sets it again.
    chestAnim->SetBool("IsOpen", false);
}

void ShopBlockContr::startAnimOpenChest() {
    // The model on show is child 0, so it is removed before MakeModel adds its successor under the
    // same parent.
    if (blockParent && blockParent->childCount() > 0)
        engine::Destroy(blockParent->child(0));
    CreatedBlock = MakeModel(SelectBlockNum);
    if (chestAnim)
        chestAnim->SetBool("IsOpen", true);
    CreatedToSelect();
}

void ShopBlockContr::CreatedToSelect() {
    if (SelectBlockNum < 0 || SelectBlockNum >= setCount())
        return;
    const BlockSet& set = *blockSettings->blockSets[static_cast<size_t>(SelectBlockNum)];
    if (AnimBlock)
        AnimBlock->SetUpdateMode(engine::AnimatorUpdateMode::Always);
    if (NameBlock)
        NameBlock->SetText(SetTitle(set.name));
    if (BuyBtnIm)
        BuyBtnIm->node()->SetActive(true);
    if (BuyBtnText) {
        BuyBtnText->node()->SetActive(true);
        BuyBtnText->SetText(
            set.isPurchased
                ? AutoLang::getText(LangKeys::PlanetShopSet)
                : fmt::format("{} {}", AutoLang::getText(LangKeys::PlanetShopBuy), set.price));
    }
    // Compared with the set in use, not with the purchase flag: an owned set that is not in use
    // still offers to be set.
    const bool inUse = SelectBlockNum == CurrentBlocks;
    // A set for sale that the balance does not pay shows so before any tap: the plain colour,
    // the price in red.
    const bool shortOfMoney =
        !inUse && !set.isPurchased && !ShopScreen::CanPay(TargetMoney, set.price);
    // Only the red, green and blue of the chosen colour are used; alpha 0 keeps the button unseen
    // until its reveal. A set at 150 with a balance of 149 gets shortColor here and the red label
    // below.
    if (BuyBtnIm)
        BuyBtnIm->SetColor(glm::vec4(glm::vec3(inUse          ? selectedColor
                                               : shortOfMoney ? shortColor
                                                              : defaultColor),
                                     0.0f));
    if (BuyBtnText)
        BuyBtnText->SetColor(WidgetKit::WithAlpha(
            shortOfMoney ? ShopScreen::kShortColor : WidgetKit::kWhite, BuyBtnText->alpha()));
    // Replaces the text chosen above from the purchase flag, since the set in use needs neither
    // buying nor setting.
    if (inUse && BuyBtnText)
        BuyBtnText->SetText(AutoLang::getText(LangKeys::PlanetShopSelected));
    // Flipped rather than set, so each arrival is a change the animator can react to: false to
    // true for one set, true to false for the following one.
    if (AnimBlock)
        AnimBlock->SetBool("PlanetShow", !AnimBlock->GetBool("PlanetShow"));
    SelectBlock = CreatedBlock;
    CreatedBlock = nullptr;
}

void ShopBlockContr::BuyBtn() {
    // During a swap the shown number is already the next set's, which is not on show yet.
    if (SelectBlockNum < 0 || SelectBlockNum >= setCount() || leaving_ ||
        (chestAnim && !chestAnim->GetBool("IsOpen")))
        return;
    BlockSet& set = *blockSettings->blockSets[static_cast<size_t>(SelectBlockNum)];
    // Buying and choosing are separate taps: the tap that buys leaves CurrentBlocks alone, and the
    // next one on the same set comes through here.
    if (set.isPurchased) {
        CurrentBlocks = SelectBlockNum;
        PrefKeys::CurrentBlocks.Set(CurrentBlocks);
        CoreAudio::PlayAudio(SoundEffect::Press, false);
        if (BuyBtnIm)
            BuyBtnIm->SetColor(glm::vec4(glm::vec3(selectedColor), BuyBtnIm->alpha()));
        if (BuyBtnText)
            BuyBtnText->SetText(AutoLang::getText(LangKeys::PlanetShopSelected));
        return;
    }
    if (!ShopScreen::CanPay(TargetMoney, set.price)) {
        CoreAudio::PlayAudio(SoundEffect::NoMoney, false);
        ShopScreen::SayNotEnoughMoney();
        return;
    }
    set.isPurchased = true;
    std::vector<bool> flags;
    // The list is built after the new flag is set, so it already holds this purchase: with the
    // first of three sets owned, buying the second stores True,True,False.
    for (const auto& s : blockSettings->blockSets)
        flags.push_back(s && s->isPurchased);
    // Lowered before StorePurchase so that the new balance is what gets stored. Money is left
    // alone, and FixedUpdate counts it down to the new target.
    TargetMoney -= static_cast<float>(set.price);
    ShopScreen::StorePurchase(PrefKeys::BuyBlocks, GetStringFArrayBool(flags), TargetMoney);
    CoreAudio::PlayAudio(SoundEffect::Buy, false);
    ShopScreen::SpendCoins();
    engine::Log::Info("Bought the skin set {} for {}; money left {}", set.name, set.price,
                      TargetMoney);
    if (BuyBtnText) {
        BuyBtnText->SetText(AutoLang::getText(LangKeys::PlanetShopSet));
        BuyBtnText->SetColor(WidgetKit::WithAlpha(WidgetKit::kWhite, BuyBtnText->alpha()));
    }
    // The set is now owned but not in use, hence the plain colour. The current alpha is kept so
    // that a tap does not disturb a fade in progress.
    if (BuyBtnIm)
        BuyBtnIm->SetColor(glm::vec4(glm::vec3(defaultColor), BuyBtnIm->alpha()));
}

void ShopBlockContr::BackToGame() {
    // leaving_ is passed by reference and set there; from then on CanSwap and BuyBtn refuse as
    // well.
    ShopScreen::BackToGame(leaving_, fader.get(), false);
}

void ShopBlockContr::PlanetShop() {
    ShopScreen::ToShop(leaving_, SceneNameConstants::PlanetShop, false);
}

}  // namespace game
