#include "session/GameOverPanel.h"

#include <fmt/format.h>
#include <cmath>

#include "core/SmoothDamp.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "session/Stars.h"

namespace game {

void GameOverPanel::Show(const Result& result) {
    node()->SetActive(true);
    for (auto& piece : hiddenWhileShown)
        if (piece)
            piece->SetActive(false);
    if (layersFilled)
        layersFilled->SetText(fmt::format("{}", result.layers));
    ShowMoneyReceived(result.moneyReceived);
    if (result.newRecord && newRecord)
        newRecord->SetActive(true);
    if (result.askRating && doYouLike)
        doYouLike->SetActive(true);
    ShowVideoOffer(result.videoBonus);
    StartSequence(ShowStars(result.score, result.starThresholds));
    if (highScore)
        highScore->SetText(fmt::format("{}", result.record));
    StartSequence(GainScore(result.score));
}

void GameOverPanel::ShowVideoOffer(int bonus) {
    if (bonus < 1) {
        HideVideoOffer();
        return;
    }
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(true);
    if (rewardedBonus)
        rewardedBonus->SetText(fmt::format("+{}", bonus));
}

void GameOverPanel::HideVideoOffer() {
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(false);
}

bool GameOverPanel::videoOffered() const {
    return VideoAdsBtn && VideoAdsBtn->activeSelf();
}

void GameOverPanel::ShowMoneyReceived(float moneyReceived) {
    if (moneyReceivedText)
        moneyReceivedText->SetText(fmt::format("{}", static_cast<long long>(moneyReceived)));
}

void GameOverPanel::CloseRatingPrompt() {
    if (doYouLike)
        doYouLike->SetActive(false);
}

engine::Sequence GameOverPanel::ShowStars(float score, std::vector<float> thresholds) {
    co_await engine::Seconds(kStarsDelay);
    if (!gameOverStars)
        co_return;
    gameOverStars->InitializeStar(score, thresholds);
    engine::Log::Info("Stars: {} of {}", gameOverStars->earned(), gameOverStars->stars.size());
    if (auto* anim = gameOverStars->GetComponent<engine::Animator>())
        anim->SetTrigger("GameOver");
}

engine::Sequence GameOverPanel::GainScore(float target) {
    float velocity = 0.0f;
    for (;;) {
        bigbannerscore =
            SmoothDamp(bigbannerscore, target, velocity, 1.0f, engine::Time::deltaTime());
        if (bigScore)
            bigScore->SetText(
                fmt::format("{}", static_cast<long long>(std::nearbyint(bigbannerscore))));
        co_await engine::NextFrame();
        if (static_cast<long long>(target) == static_cast<long long>(bigbannerscore))
            break;
    }
}

}  // namespace game
