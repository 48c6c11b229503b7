#include "bot/AutoPlayer.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "session/CommandRelay.h"
#include "session/DailySession.h"
#include "session/ElementUI.h"
#include "session/GameOverScreen.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/TutorialPage.h"
#include "session/UIController.h"
#include "shops/BoostController.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostPurchases.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "shops/ShopScreen.h"

namespace game {

namespace {

// Code c whose entry in `table[q]` is `action`, or -1.
int CodeFor(const std::int32_t (&table)[4][4], int q, int action) {
    for (int c = 0; c < 4; ++c)
        if (table[q][c] == action)
            return c;
    return -1;
}

bool Same(const PieceModel& a, const PieceModel& b) {
    if (a.offsets != b.offsets)
        return false;
    return std::abs(a.root.x - b.root.x) < 0.01f && std::abs(a.root.z - b.root.z) < 0.01f;
}

constexpr int kMaxReplans = 3;
// Seconds the bot waits for a video's bonus before it gives up on it.
constexpr float kVideoPatience = 40.0f;

// The first empty layer of column (i, k) above its highest cube.
int ColumnTop(const WellModel& w, int i, int k) {
    for (int j = w.Y() - 1; j >= 0; --j)
        if (w.Occupied(i, j, k))
            return j + 1;
    return 0;
}

int StackHeight(const WellModel& w) {
    int top = 0;
    for (int i = 0; i < w.X(); ++i)
        for (int k = 0; k < w.Z(); ++k)
            top = std::max(top, ColumnTop(w, i, k));
    return top;
}

// Cubes a bomb of radius r resting at cell c would blast.
int BlastCount(const WellModel& w, glm::ivec3 c, int r) {
    int n = 0;
    for (int i = c.x - r; i <= c.x + r; ++i)
        for (int j = c.y - r; j <= c.y + r; ++j)
            for (int k = c.z - r; k <= c.z + r; ++k)
                if (w.InBounds(i, j, k) && w.Occupied(i, j, k))
                    ++n;
    return n;
}

// The most a bomb dropped straight down a column would blast.
int BestBlast(const WellModel& w, int r) {
    int best = 0;
    for (int i = 0; i < w.X(); ++i)
        for (int k = 0; k < w.Z(); ++k)
            best = std::max(best, BlastCount(w, {i, ColumnTop(w, i, k), k}, r));
    return best;
}

}  // namespace

BotSkill BotSkill::Of(float skill) {
    const float s = std::clamp(skill, 0.0f, 1.0f);
    const float u = 1.0f - s;  // how far from a perfect player
    BotSkill b;
    b.think = 0.2f + 0.3f * u;
    b.command = 0.12f + 0.15f * u;
    b.lookahead = std::clamp(2.0f * s - 1.0f, 0.0f, 1.0f);  // from skill 0.5 up
    b.slip = u;
    b.slipChoices = 2 + static_cast<int>(std::lround(10.0f * u));
    b.fumble = 0.1f * u * u;
    b.weights.holes *= 0.5f + 0.5f * s;
    return b;
}

std::string AutoPlayResult::ToJson() const {
    std::string shopPart;
    if (shop) {
        std::string list;
        for (const std::string& b : bought)
            list += fmt::format("{}\"{}\"", list.empty() ? "" : ",", b);
        shopPart = fmt::format(",\"boosts\":{},\"video\":{},\"bought\":[{}],\"balance\":{}",
                               boostsUsed, video, list, balance);
    }
    return fmt::format(
        "{{\"level\":\"{}\",\"score\":{},\"layers\":{},\"money\":{},\"pieces\":{},"
        "\"seconds\":{:.2f},\"end\":\"{}\"{}}}",
        level, score, layers, money, pieces, seconds, end, shopPart);
}

AutoPlayResult AutoPlayResult::Of(const UIController& ui) {
    AutoPlayResult r;
    if (const engine::Scene* s = ui.scene())
        r.level = s->name();
    r.score = static_cast<int>(ui.counters->TargetScore);
    r.money = ui.counters->moneyReceived;
    r.seconds = engine::Time::timeSinceLevelLoad();
    r.end = "overflow";
    if (const PlaneController* plane = ui.planeController.get()) {
        r.layers = plane->filledLayer;
        r.pieces = plane->blocksLowered;
        if (plane->timeToEnd <= 0.0f)
            r.end = "time";
    }
    return r;
}

AutoPlayer::AutoPlayer(AutoPlayConfig config)
    : config_(config),
      skill_(BotSkill::Of(config.skill)),
      random_(engine::Random::seed() ^ 0xB07u) {
    config_.skill = std::clamp(config_.skill, 0.0f, 1.0f);
}

void AutoPlayer::Issue(UIController& ui, PlayCommand command, std::int32_t arg) {
    if (onCommand)
        onCommand(command, arg);
    RunPlayCommand(ui, command, arg);
}

void AutoPlayer::Reset() {
    piece_.reset();
    plan_.clear();
    step_ = 0;
    planned_ = false;
    dropped_ = false;
    reported_ = false;
    captured_ = false;
    watching_ = false;
    wait_ = 0.0f;
    thought_ = false;
    replans_ = 0;
    boostsUsed_ = 0;
}

// Counts game time toward the next command: the look at a new piece first, then the time
// between commands; true once it has passed (and starts the next one).
bool AutoPlayer::Wait() {
    wait_ += engine::Time::deltaTime();
    if (wait_ < (thought_ ? skill_.command : skill_.think))
        return false;
    wait_ = 0.0f;
    thought_ = true;
    return true;
}

void AutoPlayer::Update() {
    if (quitting_)
        return;
    // A scene load destroys the controller, which empties the reference: only then look for
    // the new one (a search walks every component of the scene).
    UIController* ui = ui_.get();
    if (!ui) {
        ui = engine::FindObjectOfType<UIController>();
        ui_ = ui;
        Reset();
    }
    if (!ui)
        return;
    if (ui->isGameOver()) {
        FinishGame(*ui);
        return;
    }
    if (ui->Pause()) {
        // Waiting behind the touch-to-play button (or the pause menu): start play. A tutorial
        // page is read and confirmed like a player does.
        if (ui->menus->TouchToPlayUIBtn && ui->menus->TouchToPlayUIBtn->visible()) {
            if (Wait())
                Issue(*ui, PlayCommand::Play);
        } else if (TutorialPage* page = engine::FindObjectOfType<TutorialPage>();
                   page && page->started() && !page->confirmed()) {
            if (Wait())
                Issue(*ui, PlayCommand::TutorialOk);
        }
        return;
    }
    Play(*ui);
}

void AutoPlayer::FinishGame(UIController& ui) {
    if (!reported_) {
        if (!captured_) {
            captured_ = true;
            pending_ = AutoPlayResult::Of(ui);
            // A player after money takes the video's bonus when it is offered.
            if (config_.shop && ui.gameOverScreen->CheckBonus() > 0) {
                watching_ = true;
                videoFrom_ = ui.counters->moneyReceived;
                wait_ = 0.0f;
                ui.gameOverScreen->ShowRewardedAds();
            }
        }
        if (watching_) {
            wait_ += engine::Time::unscaledDeltaTime();
            if (ui.counters->moneyReceived <= videoFrom_ && wait_ < kVideoPatience)
                return;
            watching_ = false;
            pending_.video = ui.counters->moneyReceived - videoFrom_;
        }
        reported_ = true;
        wait_ = 0.0f;
        AutoPlayResult r = pending_;
        if (config_.shop)
            Shop(ui, r);
        results_.push_back(r);
        if (onGameOver) {
            onGameOver(r);
        } else {
            std::printf("%s\n", r.ToJson().c_str());
            std::fflush(stdout);
        }
        if (config_.games > 0 && gamesFinished() >= config_.games) {
            quitting_ = true;
            if (config_.quitWhenDone)
                if (auto* app = engine::Application::instance())
                    app->RequestQuit();
        }
        return;
    }
    // Play again, once, after a short look at the result.
    if (wait_ >= 0.0f) {
        wait_ += engine::Time::deltaTime();
        if (wait_ >= std::max(skill_.think, 0.5f)) {
            wait_ = -1.0f;
            Issue(ui, PlayCommand::Again);
        }
    }
}

bool AutoPlayer::ReadWell(WellModel& well) const {
    PlaneController* plane = ui_ ? ui_->planeController.get() : nullptr;
    if (!plane)
        return false;
    const glm::ivec3 size = plane->Matr.size();
    well = WellModel(size.x, size.y, size.z);
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            for (int k = 0; k < size.z; ++k)
                if (plane->Matr.Occupied(i, j, k))
                    well.Set(i, j, k, true);
    return true;
}

bool AutoPlayer::ReadPiece(PieceModel& piece) const {
    BlockController* bc = ui_ ? ui_->commands->blockController.get() : nullptr;
    if (!bc || !bc->block || !bc->blockTransform)
        return false;
    // The same model the field asks the rules with.
    return bc->block->Model(piece) && !piece.offsets.empty();
}

bool AutoPlayer::ReadNextPiece(const WellModel& well, const PieceModel& current,
                               PieceModel& next) const {
    BlockController* bc = ui_ ? ui_->commands->blockController.get() : nullptr;
    const Generator* generator = bc ? bc->generator.get() : nullptr;
    if (!generator || !generator->tempNextBlock || !ui_->scene() ||
        generator->tempNextBlock->blockType != BlockType::Block)
        return false;
    const FigureSetData* set = AuthoredData::Figures(DailySession::PlanetOf(ui_->scene()));
    const int figure = generator->tempNextBlock->figureNum;
    if (!set || figure < 0 || figure >= static_cast<int>(set->figures.size()))
        return false;
    const FigureData& f = set->figures[static_cast<size_t>(figure)];
    next.offsets = f.cubes;
    next.rotatable = f.rotated;
    // Where a new piece hangs: a cell centre at least one cell from the walls, as high as the
    // current one.
    next.root = glm::vec3(static_cast<float>((well.X() - 3) / 2) + 1.5f, current.root.y,
                          static_cast<float>((well.Z() - 3) / 2) + 1.5f);
    return !next.offsets.empty();
}

bool AutoPlayer::Plan(const WellModel& well, const PieceModel& piece) {
    std::vector<Placement> all = PlacementSearch::Search(well, piece, skill_.weights);
    if (all.empty())
        return false;
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return all[a].score > all[b].score; });
    // A good player weighs the best few places with the preview piece in mind.
    PieceModel next;
    if (engine::Random::Value(random_) < skill_.lookahead && ReadNextPiece(well, piece, next))
        PlacementSearch::LookAhead(well, all, order, next, 8, skill_.weights);
    size_t pick = order[0];
    if (engine::Random::Value(random_) < skill_.slip && order.size() > 1) {
        // A misjudged place: one of the next best few.
        const int top = std::min(static_cast<int>(order.size()), skill_.slipChoices);
        pick = order[static_cast<size_t>(engine::Random::Range(random_, 0, top))];
        if (all[pick].overflow)
            pick = order[0];
    }
    if (engine::Random::Value(random_) < skill_.fumble) {
        // A fumbled command: the piece ends one move or turn short of the place, or one past it.
        std::vector<size_t> near;
        if (all[pick].parent >= 0)
            near.push_back(static_cast<size_t>(all[pick].parent));
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].parent == static_cast<int>(pick))
                near.push_back(i);
        if (!near.empty()) {
            const size_t n = near[static_cast<size_t>(
                engine::Random::Range(random_, 0, static_cast<int>(near.size())))];
            if (!all[n].overflow)
                pick = n;
        }
    }
    if (ui_ && ui_->commands->blockController && ui_->commands->blockController->block &&
        ui_->commands->blockController->block->Type == BlockType::Bomb) {
        AimBomb(well, all);
        pick = 0;
        for (size_t i = 1; i < all.size(); ++i)
            if (all[i].score > all[pick].score)
                pick = i;
    }
    plan_ = PlacementSearch::PathTo(all, pick);
    step_ = 0;
    expected_ = piece;
    planned_ = true;
    return true;
}

void AutoPlayer::Play(UIController& ui) {
    BlockController* bc = ui.commands->blockController.get();
    if (!bc || !bc->block)
        return;
    if (bc->block.get() != piece_.get()) {
        piece_ = bc->block.get();
        plan_.clear();
        step_ = 0;
        planned_ = false;
        dropped_ = false;
        replans_ = 0;
        wait_ = 0.0f;
        thought_ = false;
    }
    // Plan and steer only while the piece hangs at its waiting height.
    if (dropped_ || !bc->stopPosPassed || bc->SpeedFall != 0.0f)
        return;
    if (!planned_) {
        WellModel well;
        PieceModel piece;
        if (!ReadWell(well))
            return;
        // A bomb replaces the piece (planned for on the next frame); the magnet changes the well.
        if (config_.shop && UseBoost(ui, well) && (!bc->block || bc->block.get() != piece_.get()))
            return;
        if (!ReadWell(well) || !ReadPiece(piece) || !Plan(well, piece))
            return;
    }
    if (!Wait())
        return;
    if (step_ >= plan_.size()) {
        Issue(ui, PlayCommand::Drop);
        dropped_ = true;
        return;
    }
    const PlanStep step = plan_[step_++];
    const int q = bc->Quarter();
    const int code = step.turn ? CodeFor(bc->DirectionsRotate, q, step.action)
                               : CodeFor(bc->Directions, q, step.action);
    if (code < 0)
        return;
    Issue(ui, step.turn ? PlayCommand::Turn : PlayCommand::Move, code);

    // Check that the piece went where the model said; plan again from here when it did not.
    WellModel well;
    PieceModel actual;
    if (!ReadWell(well) || !ReadPiece(actual))
        return;
    PlacementSearch::Apply(well, expected_, step);
    if (!Same(actual, expected_)) {
        if (++replans_ <= kMaxReplans) {
            planned_ = false;
        } else {
            plan_.resize(step_);  // give up steering: drop where it is
        }
    }
}

bool AutoPlayer::UseBoost(UIController& ui, const WellModel& well) {
    auto* boosts = dynamic_cast<BoostController*>(ui.boostController.get());
    BlockController* bc = ui.commands->blockController.get();
    if (!boosts || !bc || !bc->block || bc->block->Type == BlockType::Bomb)
        return false;
    if (boosts->UseBoostCountInGame >= boosts->LevelOf(BoostNameConstants::BoostCountInGame, 0))
        return false;
    const int height = StackHeight(well);
    const int radius = boosts->LevelOf(BoostNameConstants::BombUpdater, 1);
    const float timeLeft = ui.planeController ? ui.planeController->timeToEnd : 1000.0f;
    const bool lastSeconds = timeLeft < 15.0f;
    for (size_t n = 0; n < boosts->BtnRealtion.size(); ++n) {
        const std::int32_t j = boosts->BtnRealtion[n];
        const auto* item = dynamic_cast<const BuyableBoostItem*>(
            j >= 0 && j < static_cast<std::int32_t>(boosts->boostItems.size())
                ? boosts->boostItems[static_cast<size_t>(j)].get()
                : nullptr);
        if (!item || item->count < 1)
            continue;
        bool use = false;
        if (item->uniqName == BoostNameConstants::Magnet)
            use = height * 2 >= well.Y() || (lastSeconds && height >= 2);
        else if (item->uniqName == BoostNameConstants::Bomb) {
            const int blast = BestBlast(well, radius);
            const int side = 2 * radius + 1;
            use =
                (height * 3 >= well.Y() && blast * 2 >= side * side) || (lastSeconds && blast >= 4);
        }
        if (!use)
            continue;
        const int before = boosts->UseBoostCountInGame;
        boosts->BtnBoost(static_cast<int>(n));
        if (boosts->UseBoostCountInGame > before) {
            ++boostsUsed_;
            return true;
        }
    }
    return false;
}

void AutoPlayer::AimBomb(const WellModel& well, std::vector<Placement>& all) const {
    auto* boosts = ui_ ? dynamic_cast<BoostController*>(ui_->boostController.get()) : nullptr;
    const int radius = boosts ? boosts->LevelOf(BoostNameConstants::BombUpdater, 1) : 1;
    std::vector<glm::ivec3> cells;
    for (Placement& p : all) {
        PlacementSearch::LandingCells(well, p.piece, cells);
        p.score = cells.empty() ? -1.0f : static_cast<float>(BlastCount(well, cells[0], radius));
    }
}

void AutoPlayer::Shop(UIController& ui, AutoPlayResult& r) {
    r.shop = true;
    r.boostsUsed = boostsUsed_;
    auto* boosts = dynamic_cast<BoostController*>(ui.boostController.get());
    if (!boosts) {
        r.balance = ui.counters->TargetMoney;
        return;
    }
    BoostItemList& items = boosts->boostItems;
    auto index = [&](const char* name) -> size_t {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] && items[i]->uniqName == name)
                return i;
        return items.size();
    };
    auto count = [&](const char* name) {
        const auto* c = BoostsDocument::Get<BuyableBoostItem>(items, name);
        return c ? c->count : 0;
    };
    auto level = [&](const char* name) { return boosts->LevelOf(name, 0); };
    using N = BoostNameConstants;
    float money = ui.counters->TargetMoney;
    // Each round buys the first thing of the wish list that is wanted and affordable; a player
    // first makes sure of a bomb for every use of a game, then makes the uses, the bomb and the
    // earnings grow, and takes the magnet along once two kinds fit in a game.
    for (int round = 0; round < 50; ++round) {
        const int uses = std::max(1, level(N::BoostCountInGame));
        const bool twoKinds = BoostPurchases::KindsAllowed(items) >= 2;
        const char* wish[] = {
            count(N::Bomb) < uses ? N::Bomb : nullptr,
            N::BoostCountInGame,
            N::BombUpdater,
            N::MoneyMultiplier,
            N::BoostsTypeInGame,
            twoKinds && count(N::Magnet) < uses ? N::Magnet : nullptr,
            twoKinds ? N::MagnetUpdate : nullptr,
        };
        bool bought = false;
        for (const char* name : wish) {
            if (!name)
                continue;
            const size_t i = index(name);
            const std::int32_t price = BoostPurchases::PriceAt(items, i);
            if (price < 0 || !ShopScreen::CanPay(money, price))
                continue;
            const BoostPurchases::Result result = BoostPurchases::Buy(items, i, money);
            if (result == BoostPurchases::Result::Bought ||
                result == BoostPurchases::Result::Upgraded) {
                r.bought.push_back(name);
                bought = true;
                break;
            }
        }
        if (!bought)
            break;
    }
    // The bomb stays the boost in play when only one kind fits.
    if (BoostPurchases::KindsAllowed(items) < 2) {
        auto* bomb = BoostsDocument::Get<BuyableBoostItem>(items, N::Bomb);
        if (bomb && !bomb->isSelected)
            BoostPurchases::Select(items, index(N::Bomb));
    }
    // The session's balance is the one the game goes on with (and stores on each change).
    ui.counters->TargetMoney = money;
    r.balance = money;
}

AutoPlayer* InstallAutoPlayer(engine::Application& app, const AutoPlayConfig& config) {
    if (!config.enabled)
        return nullptr;
    engine::Node* node = app.persistent().CreateNode("AutoPlayer");
    auto* bot = node->AddComponent<AutoPlayer>(config);
    engine::Log::Info("Autoplay: skill {} (a look of {:.2f} s, {:.2f} s a command), games {}{}",
                      config.skill, bot->skill().think, bot->skill().command, config.games,
                      config.shop ? ", buying and using boosts" : "");
    return bot;
}

}  // namespace game
