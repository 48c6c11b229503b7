/*
 * Turns the end of a game into a stored record, the panel's contents and the actions that follow.
 * Show takes the score and money from the counters and the layers and clock from the session's
 * plane, keeps the record and hands a Result to the panel. A video runs from ShowRewardedAds
 * through the ad controller's callbacks back to the panel, and its bonus is computed from
 * moneyReceived both for the offer and for the payment. AgainBtn starts the same scene over.
 */
#include "session/GameOverScreen.h"

#include <string>

#include "core/CoreAudio.h"
#include "core/LevelSetting.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "persistence/SceneRestorer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "services/AdsController.h"
#include "session/GameOverPanel.h"
#include "session/LevelRecord.h"
#include "session/ScreenFader.h"
#include "session/SessionCounters.h"
#include "session/UIController.h"

namespace game {

// References that are already set are kept; the session and counters are otherwise looked up on
// this node, and the methods below cope with either being absent.
void GameOverScreen::Load() {
    if (!session)
        session = GetComponent<UIController>();
    if (!counters)
        counters = GetComponent<SessionCounters>();
    // One rewarded-video controller for the process: the first level makes it.
    if (!adsController)
        adsController = engine::FindObjectOfType<AdsController>();
    if (!adsController && adsControllerPrefab)
        if (engine::Node* made = engine::Instantiate(adsControllerPrefab))
            adsController = made->GetComponent<AdsController>();
}

const char* GameOverScreen::Show() {
    const float score = counters ? counters->TargetScore : 0.0f;
    LevelRecord record(scene() ? scene()->name() : std::string());
    // Asked before Keep, which may store this score and so make a record exist. Stored() is read
    // after Keep for the opposite reason: the panel's best score is to include this game.
    const bool first = !record.Exists();
    const bool beaten = record.Keep(score);
    const char* outcome = first ? "first record" : beaten ? "new record" : "record kept";
    // The rating prompt comes once per installation, after a new record over 200.
    const bool askRating = beaten && score > 200.0f && !PrefKeys::DoYouLike.Has();
    // Marked as soon as the prompt is chosen, so the next game over finds the key and does not ask
    // again. A score of exactly 200 does not ask.
    if (askRating)
        PrefKeys::DoYouLike.Set(1);
    if (!gameOverPanel)
        return outcome;
    GameOverPanel::Result result;
    result.score = score;
    result.record = record.Stored();
    result.newRecord = beaten;
    result.askRating = askRating;
    // Without a plane the panel reports 0 layers and a game that ran out of time.
    const PlaneController* plane = session ? session->planeController.get() : nullptr;
    result.layers = plane ? plane->filledLayer : 0;
    // The clock reaches 0 on a game that ran out of time; a game that ended with time left
    // ended by a piece that did not fit in the well.
    result.timeUp = !plane || plane->timeToEnd <= 0.0f;
    result.moneyReceived = counters ? counters->moneyReceived : 0.0f;
    result.videoBonus = CheckBonus();
    if (counters && counters->levelSetting)
        result.starThresholds = counters->levelSetting->starsHighscore;
    gameOverPanel->Show(result);
    return outcome;
}

// Three quarters of the whole money earned, cut down to a whole number: 20.9 becomes 20 and gives
// 15, 2 gives 1, and 1 gives 0.
int GameOverScreen::CalculateRewardedBonus() const {
    const float earned = counters ? counters->moneyReceived : 0.0f;
    return static_cast<int>(static_cast<float>(static_cast<long long>(earned)) * 0.75f);
}

// Returns 0 when no video is ready or the bonus is below 1, which the panel takes as no offer.
int GameOverScreen::CheckBonus() const {
    const int bonus = CalculateRewardedBonus();
    const bool ready = adsController && adsController->IsRewardedAdReady();
    return ready && bonus >= 1 ? bonus : 0;
}

void GameOverScreen::RewardedAdShowed() {
    // Worked out before AddMoney, so that the payment cannot change the sum it is based on.
    const int bonus = CalculateRewardedBonus();
    if (!counters)
        return;
    counters->AddMoney(static_cast<float>(bonus));
    if (bonus > 0)
        engine::Log::Info("Video bonus paid: {}", bonus);
    if (gameOverPanel) {
        gameOverPanel->ShowMoneyReceived(counters->moneyReceived);
        gameOverPanel->ShowVideoResult(engine::ShowResult::Finished, bonus);
    }
}

void GameOverScreen::ShowRewardedAds() {
    // The button goes before the video is asked for, so the same offer cannot be tapped twice.
    if (gameOverPanel)
        gameOverPanel->VideoOfferTaken();
    if (!adsController)
        return;
    // The controller is shared between levels and may answer after this scene has gone. The
    // callbacks therefore hold a reference they can test instead of a bare `this`.
    const engine::Ref<GameOverScreen> self(this);
    adsController->ShowRewardedAds(
        [self] {
            if (self)
                self->RewardedAdShowed();
            else
                engine::Log::Warning("A video was watched but its level is gone: no bonus to pay");
        },
        [self](engine::ShowResult result) {
            if (self && self->gameOverPanel)
                self->gameOverPanel->ShowVideoResult(result, 0);
        });
}

// Fades to the current scene's own name to load the level afresh. The stored game is cleared so
// that the new one does not resume it.
void GameOverScreen::AgainBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    ScreenFader::FadeToScene(session ? session->fader.get() : nullptr,
                             scene() ? scene()->name() : std::string());
    UIController::SetGameLoadedFromSave(true);
    if (session && session->sceneRestorer)
        session->sceneRestorer->ClearSaves();
}

void GameOverScreen::NoThanks() {
    if (gameOverPanel)
        gameOverPanel->CloseRatingPrompt();
}

int GameOverScreen::GetGamesPlayed() {
    return PrefKeys::GamesPlayed.Get();
}

void GameOverScreen::SetGamesPlayed(int count) {
    PrefKeys::GamesPlayed.Set(count);
}

}  // namespace game
