#include "session/UIController.h"

#include "core/EventManager.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "persistence/SceneRestorer.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/Time.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/UiFocus.h"
#include "services/GameAnalytics.h"
#include "session/BackKey.h"
#include "session/CommandRelay.h"
#include "session/GameOverScreen.h"
#include "session/LevelRecord.h"
#include "session/NextPiecePreview.h"
#include "session/ScreenFader.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"

namespace game {
namespace {
// The play-again flag outlives the scene reload it asks for, not the run.
const engine::GlobalState kPlayAgain(engine::GlobalScope::Run,
                                     [] { UIController::SetGameLoadedFromSave(false); });

// The part of kind T on `node`: the one there, else a new one.
template <typename T>
T* Part(engine::Ref<T>& part, engine::Node* node) {
    if (!part)
        part = node->GetComponent<T>();
    if (!part)
        part = node->AddComponent<T>();
    return part.get();
}
}  // namespace

void UIController::Load() {
    Part(commands, node());
    Part(counters, node());
    Part(menus, node());
    Part(gameOverScreen, node());
    if (SceneBinder* binder = SceneBinder::instance()) {
        if (!planeController)
            planeController = binder->planeController();
        if (!sceneRestorer)
            sceneRestorer = binder->sceneRestorer();
    }
    if (!fader)
        fader = GetComponent<ScreenFader>();
}

void UIController::Start() {
    SetPause(true);
    if (fader)
        fader->fadeState = FadeState::Out;
    if (engine::Scene* s = scene())
        PrefKeys::LastLoadedLevel.Set(s->name());
    counters->Begin(MoneyMultiplierBonus());
    // A landing's clearing earns the money; when the landing is over (the next piece is in
    // play, the counters and the clock updated) the game is whole again and can be stored.
    if (planeController)
        planeController->AddBlockStopListener(
            this, [this](PlaneController*, BlockGrid&) { StoreEarnings(); });
    if (GameLoadedFromSave) {
        menus->TouchToPlayBtn();
        GameLoadedFromSave = false;
    }
}

void UIController::SetPause(bool value) {
    pause = value;
    // In play the arrows and the controller move the piece; paused, they choose in the menus.
    engine::UiFocus::SetHeld(this, !value);
    engine::Application::SetFramePace(value ? engine::FramePace::Idle : engine::FramePace::Full);
    // Announced on every write, also when the value does not change: tutorial pages wait for it.
    EventManager::TriggerEvent(EventConstants::Pause, this, PauseArgs(value));
}

void UIController::Update() {
    using engine::Input;
    using engine::Key;
    if (BackKey::Held() && !pause)
        menus->OpenPauseMenu("the back key");
    if (Input::GetKey(Key::Home) || BackKey::Held() || Input::GetKey(Key::Menu))
        if (sceneRestorer)
            sceneRestorer->SaveScene();
    StoreEarnings();
}

void UIController::StoreEarnings() {
    if (!counters)
        return;
    std::optional<engine::PrefChange> balance = counters->TakeUnstoredBalance();
    if (!balance)
        return;
    if (!sceneRestorer || !sceneRestorer->SaveScene({*balance}))
        engine::Prefs::Commit({*balance});
}

void UIController::OnApplicationPause(bool paused) {
    if (paused)
        PauseBehindScreen("the app went to the background");
}

void UIController::PauseBehindScreen(const char* why) {
    if (!pause && !gameOver_)
        menus->OpenPauseMenu(why);
}

// Asked before the load step has found the parts, these do nothing.
void UIController::AddScore(float scoradd) {
    if (counters)
        counters->AddScore(scoradd);
}

void UIController::AddMoneyWithBonuses(float moneyadd) {
    if (counters)
        counters->AddMoneyWithBonuses(moneyadd);
}

float UIController::MoneyMultiplierBonus() const {
    // The boost controller loaded its catalogue in its load step.
    const bool multiplier = PrefKeys::BoostsSave.Has() && boostController;
    return multiplier ? boostController->MoneyMultiplierBonus() : 0.0f;
}

float UIController::MoneyWithBonuses(float moneyadd) const {
    if (!counters)
        return moneyadd;
    // A stored game is resumed in the falling piece's start step, before this controller's
    // adds the money multiplier boost's share to the counters: until then it is added here.
    return counters->MoneyWithBonuses(moneyadd, started() ? 0.0f : MoneyMultiplierBonus());
}

void UIController::SetTimeToEnd(float time) {
    if (counters)
        counters->SetTimeToEnd(time);
}

void UIController::NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                             std::shared_ptr<engine::Material> mat, const std::string& mesh) {
    if (nextPiecePreview)
        nextPiecePreview->Show(Brick, color, colorizable, std::move(mat), mesh);
}

PlaySession::Earnings UIController::GameEarnings() const {
    if (!counters)
        return {};
    return {counters->TargetScore, counters->moneyReceived};
}

void UIController::RestoreEarnings(const Earnings& earned) {
    if (!counters)
        return;
    counters->TargetScore = earned.score;
    counters->moneyReceived = earned.money;
}

// Empty when the controller belongs to no scene.
std::string UIController::SceneName() const {
    if (engine::Scene* s = scene())
        return s->name();
    return {};
}

void UIController::GameOver() {
    if (gameOver_)
        return;
    gameOver_ = true;
    if (sceneRestorer)
        sceneRestorer->ClearSaves();
    SetPause(true);
    const char* recordOutcome = gameOverScreen->Show();
    GameOverScreen::SetGamesPlayed(engine::SaturatingAdd(GameOverScreen::GetGamesPlayed(), 1));
    if (boostController)
        boostController->ResetUseCount();
    menus->ShowGameOver();
    counters->Hide();
    const std::string scene = SceneName();
    const bool byClock = planeController && planeController->timeToEnd <= 0.0f;
    engine::Log::Info(
        "Game over on {} at frame {} ({}): score {}, layers {}, money {}, record {} ({})", scene,
        engine::Time::frameCount(), byClock ? "the clock ran out" : "the well overflowed",
        static_cast<int>(counters->TargetScore), planeController ? planeController->filledLayer : 0,
        counters->moneyReceived, LevelRecord(scene).Stored(), recordOutcome);
    GameAnalytics::ReportGameOver(scene, counters->TargetScore, LevelRecord(scene).Stored(),
                                  engine::Time::timeSinceLevelLoad());
}

}  // namespace game
