/*
 * Takes a button press through to an effect on the running game, a spent unit and stored progress.
 * Build makes the hidden buttons, Load clones the catalogue and overlays the stored progress, and
 * Start reads the use count and shows the selected consumables; Start needs Load's result, since
 * it walks boostItems. ShowActiveBoosts fills BtnRealtion, the map from slot to catalogue position
 * that BtnBoost and EventBoost read. Pausing, quitting, closing and each spent unit end in
 * StoreAll, which writes nothing until Load is done.
 */
#include "shops/BoostController.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "core/BlockController.h"
#include "core/CoreAudio.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "persistence/SceneRestorer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "session/SceneNameConstants.h"
#include "shops/BoostKinds.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "ui/IconImage.h"
#include "ui/Tooltips.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using Names = BoostNameConstants;

constexpr float kSlotSize = 140.0f;
constexpr float kSlotGap = 20.0f;

}  // namespace

BoostController* BoostController::Build(engine::Node* node, engine::Node* panel, int slots) {
    using Kit = WidgetKit;
    auto* boosts = node->AddComponent<BoostController>();
    // Without a panel the controller still exists, only without buttons. The three lists grow
    // together, so index s means the same slot in each; with a step of 160, slot 2 starts at x =
    // 320.
    for (int s = 0; s < slots && panel; ++s) {
        engine::Node* slot =
            Kit::Box(panel, fmt::format("BoostSlot{}", s).c_str(), Kit::kBottomLeft,
                     {s * (kSlotSize + kSlotGap), 0.0f}, {kSlotSize, kSlotSize});
        Kit::Panel(slot, Kit::kPanel, engine::Image::Shape::RoundedRect, 32.0f);
        // The handler holds a Ref and tests it, so a press after the controller is gone does
        // nothing.
        boosts->BoostBtns.push_back(
            Kit::OnClick(slot, [b = engine::Ref<BoostController>(boosts), s] {
                if (b)
                    b->BtnBoost(s);
            }));
        // The icon above, the units left below it.
        boosts->BoostBtnsImg.push_back(
            Kit::AddIcon(slot, "Icon", Icon::None, Kit::kWhite, Kit::kTop, {0, -10}, {80, 80}));
        boosts->BoostText.push_back(Kit::Label(slot, "Count", 40, Kit::kGold,
                                               engine::TextAlign::Center, Kit::kBottom, {0, 6},
                                               {120, 42}));
        slot->SetActive(false);
    }
    return boosts;
}

void BoostController::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        sceneRestorer = binder->sceneRestorer();
        generator = binder->generator();
        planeController = binder->planeController();
        blockController = binder->blockController();
    }
    if (boostItemsSo.empty() && BoostCatalogue::EnsureLoaded())
        boostItemsSo = BoostCatalogue::Assets();
    boostItems = BoostCatalogue::MakeWorkingCopy(boostItemsSo);
    // The icons of the consumables, from their assets, unless the scene set them.
    if (Icons.empty())
        for (size_t j = 0; j < boostItemsSo.size(); ++j)
            if (boostItemsSo[j] && dynamic_cast<BuyableBoostItem*>(boostItems[j].get())) {
                // Added in pairs: with Bomb, BombUpdate and Magnet at positions 0, 1 and 2,
                // Relations becomes {0, 2} and Icons[1] is the magnet's.
                Icons.push_back(IconPainter::FromName(boostItemsSo[j]->icon.c_str()));
                Relations.push_back(static_cast<std::int32_t>(j));
            }
    LoadBoosts();
    // Set after the merge, because StoreAll writes once this is true; earlier, a closing scene
    // could overwrite the stored data with unmerged defaults.
    loaded_ = true;
    // A callback rather than a number, so the field sees the level current when it asks; it gets 1
    // if the controller is gone or the catalogue lacks the boost.
    if (planeController)
        planeController->bombRadiusSource = [self = engine::Ref<BoostController>(this)] {
            return self ? self->LevelOf(Names::BombUpdater, 1) : 1;
        };
}

void BoostController::Start() {
    const std::string scene = SceneName();
    PrefKeys::UseBoostCountInGame.StoreFallbackIfMissing(scene);
    UseBoostCountInGame = PrefKeys::UseBoostCountInGame.Get(scene);
    // The count belongs to the stored game it was spent in: when no stored game was resumed
    // (none, or one that could not be read), this is a new game and starts with every use.
    if (blockController && !blockController->resumedGame() && UseBoostCountInGame != 0) {
        engine::Log::Info(
            "Boost uses: {} counted for a game that was not resumed; a new game "
            "starts with 0",
            UseBoostCountInGame);
        // With Load done this also writes the 0, so the old count does not come back at the next
        // start.
        ResetUseCount();
    }
    ShowActiveBoosts();
}

void BoostController::OnDestroy() {
    StoreAll();
}

void BoostController::OnApplicationPause(bool paused) {
    if (paused)
        StoreAll();
}

void BoostController::OnApplicationQuit() {
    StoreAll();
}

void BoostController::StoreAll() {
    if (!loaded_)
        return;
    SaveBoosts();
    SaveUseCount();
}

void BoostController::LoadBoosts() {
    BoostsDocument::LoadInto(boostItems);
}

void BoostController::SaveBoosts() {
    // An empty copy (no catalogue could be read) must not replace the player's progress.
    if (boostItems.empty()) {
        engine::Log::Warning(
            "BoostController: no boost catalogue; \"BoostsSave\" is left as it is");
        return;
    }
    BoostsDocument::SaveBoosts(boostItems);
}

void BoostController::SaveUseCount() {
    PrefKeys::UseBoostCountInGame.Set(SceneName(), UseBoostCountInGame);
}

void BoostController::ResetUseCount() {
    UseBoostCountInGame = 0;
    if (loaded_)
        SaveUseCount();
}

float BoostController::MoneyMultiplierBonus() const {
    const auto* bonus = BoostsDocument::Get<BoostWithLevels>(boostItems, Names::MoneyMultiplier);
    // With a divider of 0.5 at level 3 the bonus is 1.5; at level 0, or without the boost, it is
    // 0.
    return bonus ? bonus->divider * static_cast<float>(bonus->currentLevel) : 0.0f;
}

std::int32_t BoostController::LevelOf(const char* name, std::int32_t fallback) const {
    const auto* item = BoostsDocument::Get<BoostWithLevels>(boostItems, name);
    return item ? item->currentLevel : fallback;
}

std::int32_t BoostController::SearchRelations(std::int32_t k) const {
    for (size_t i = 0; i < Relations.size(); ++i)
        if (Relations[i] == k)
            return static_cast<std::int32_t>(i);
    return 0;
}

void BoostController::ShowSlot(size_t slot, bool shown) {
    if (slot < BoostBtns.size() && BoostBtns[slot])
        BoostBtns[slot]->node()->SetActive(shown);
}

void BoostController::ShowActiveBoosts() {
    // The map is rebuilt from nothing and s advances only when an entry is added, so
    // BtnRealtion[s] belongs to slot s. If the consumables at positions 0 and 2 are selected, it
    // becomes {0, 2}, and a press on slot 1 reaches position 2.
    BtnRealtion.clear();
    size_t s = 0;
    for (size_t j = 0; j < boostItems.size(); ++j) {
        const auto* item = dynamic_cast<const BuyableBoostItem*>(boostItems[j].get());
        if (!item || !item->isSelected)
            continue;
        if (s >= BoostBtns.size()) {
            // Only a damaged or edited document selects more than the slots hold.
            engine::Log::Warning(
                "BoostController: \"{}\" is selected but all {} boost buttons "
                "are taken; it gets none",
                item->uniqName, BoostBtns.size());
            continue;
        }
        ShowSlot(s, true);
        const std::int32_t r = SearchRelations(static_cast<std::int32_t>(j));
        // Icons set by the scene may be fewer than the consumables; a slot whose index lies past
        // their end keeps its present icon.
        if (s < BoostBtnsImg.size() && BoostBtnsImg[s] &&
            r < static_cast<std::int32_t>(Icons.size()))
            BoostBtnsImg[s]->icon = Icons[static_cast<size_t>(r)];
        if (s < BoostText.size() && BoostText[s])
            BoostText[s]->SetText(fmt::format("{}", item->count));
        BtnRealtion.push_back(static_cast<std::int32_t>(j));
        ++s;
    }
    // Hides what is left over; those slots have no entry in BtnRealtion, so BtnBoost ignores them.
    for (; s < BoostBtns.size(); ++s)
        ShowSlot(s, false);
}

bool BoostController::CanApplyNow(const BoostItem& item) const {
    // This condition binds every boost, even one without an effect; the kind's own condition comes
    // on top, and a kind that has none counts as ready.
    if (!generator || !generator->tempNextBlock ||
        generator->tempNextBlock->blockType != BlockType::Block)
        return false;
    const BoostKinds::Kind* kind = BoostKinds::Find(item.uniqName);
    return !kind || !kind->ready || kind->ready(*this);
}

void BoostController::BtnBoost(int numBtn) {
    if (numBtn < 0 || numBtn >= static_cast<int>(BtnRealtion.size()))
        return;
    const std::int32_t j = BtnRealtion[static_cast<size_t>(numBtn)];
    auto* item = j >= 0 && j < static_cast<std::int32_t>(boostItems.size())
                     ? dynamic_cast<BuyableBoostItem*>(boostItems[static_cast<size_t>(j)].get())
                     : nullptr;
    if (!item)
        return;
    // Checked before the use limit, so a boost with no units leads to the shop even when this game
    // has no uses left.
    if (item->count < 1) {
        // None left: to the boost shop to buy more, the running game stored first.
        engine::Log::Info("Boost \"{}\": none left; to the boost shop", item->uniqName);
        if (sceneRestorer)
            sceneRestorer->SaveScene();
        if (auto* app = engine::Application::instance())
            app->LoadScene(SceneNameConstants::BoostShop);
        return;
    }
    // Read at each press. With a level of 2 the third use is refused, as 2 >= 2; without the boost
    // in the catalogue the limit is 0 and every use is refused.
    const std::int32_t limit = LevelOf(Names::BoostCountInGame, 0);
    if (UseBoostCountInGame >= limit) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        Tooltips::Say(AutoLang::getText(LangKeys::TooltipsMaximumBoosts), 3.0f);
        return;
    }
    // Last check before anything is spent: a refusal here costs neither a unit nor a use.
    if (!CanApplyNow(*item)) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        return;
    }
    EventBoost(numBtn);
    // The count was at least 1 above, so it can't fall below 0 here. At 0 the button stays, and
    // the next press opens the shop.
    item->count -= 1;
    if (static_cast<size_t>(numBtn) < BoostText.size() && BoostText[static_cast<size_t>(numBtn)])
        BoostText[static_cast<size_t>(numBtn)]->SetText(fmt::format("{}", item->count));
    UseBoostCountInGame += 1;
    engine::Log::Info("Boost \"{}\" used at frame {}: {} left, {} of {} uses this game",
                      item->uniqName, engine::Time::frameCount(), item->count, UseBoostCountInGame,
                      limit);
    // Comes after both numbers have changed, so the stored units and uses match the effect already
    // applied.
    StoreAll();
}

void BoostController::EventBoost(int BtnNum) {
    // Checks the index again because the method is public and can be called without BtnBoost. It
    // neither tests readiness nor spends a unit; BtnBoost does both around this call.
    if (BtnNum < 0 || BtnNum >= static_cast<int>(BtnRealtion.size()))
        return;
    const std::int32_t j = BtnRealtion[static_cast<size_t>(BtnNum)];
    const BoostItem* item =
        j >= 0 && j < static_cast<std::int32_t>(boostItems.size()) ? boostItems[j].get() : nullptr;
    // Found by name, wherever the boost stands in the catalogue; a boost without an effect in
    // play still spends its unit.
    if (const BoostKinds::Kind* kind = item ? BoostKinds::Find(item->uniqName) : nullptr)
        if (kind->apply)
            kind->apply(*this);
}

std::string BoostController::SceneName() const {
    if (engine::Scene* s = scene())
        return s->name();
    return {};
}

}  // namespace game
