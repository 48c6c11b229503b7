#include "session/GameOverPanel.h"

#include <fmt/format.h>
#include <cmath>

#include "core/SmoothDamp.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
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
    ShowVideoOffer(result.videoBonus);
    counted_ = starsShown_ = false;
    StartSequence(ShowStars(result.score, result.starThresholds));
    if (highScore)
        highScore->SetText(fmt::format("{}", result.record));
    StartSequence(GainScore(result.score));
    if (result.askRating && doYouLike) {
        // The prompt is open from now on, but it fades in only once the player has seen the
        // result: over the panel it would hide the count, the badge and the stars.
        doYouLike->SetActive(true);
        StartSequence(RevealRatingPrompt());
    }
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
    FitVideoOffer(true);
}

void GameOverPanel::HideVideoOffer() {
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(false);
    FitVideoOffer(false);
}

void GameOverPanel::FitVideoOffer(bool offered) {
    auto* rect = node()->GetComponent<engine::RectTransform>();
    if (!rect || videoOfferSpace <= 0.0f)
        return;
    if (fullHeight_ < 0.0f)
        fullHeight_ = rect->sizeDelta.y;
    rect->sizeDelta.y = offered ? fullHeight_ : fullHeight_ - videoOfferSpace;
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
    if (!gameOverStars) {
        starsShown_ = true;
        co_return;
    }
    gameOverStars->InitializeStar(score, thresholds);
    engine::Log::Info("Stars: {} of {}", gameOverStars->earned(), gameOverStars->stars.size());
    engine::Ref<engine::Animator> pop = gameOverStars->GetComponent<engine::Animator>();
    if (pop) {
        pop->SetTrigger("GameOver");
        co_await engine::NextFrame();  // the trigger is taken in the animator's next step
        while (pop && pop->IsPlaying("Pop") && pop->normalizedTime() < 1.0f)
            co_await engine::NextFrame();
    }
    starsShown_ = true;
}

engine::Sequence GameOverPanel::RevealRatingPrompt() {
    while (!counted_ || !starsShown_)
        co_await engine::NextFrame();
    co_await engine::Seconds(kRatingPromptPause);
    if (!doYouLike || !doYouLike->activeSelf())
        co_return;  // closed already
    if (auto* anim = doYouLike->GetComponent<engine::Animator>();
        anim && anim->HasParameter("Show"))
        anim->SetBool("Show", true);
}

engine::Sequence GameOverPanel::GainScore(float target) {
    float velocity = 0.0f;
    for (;;) {
        const float before = bigbannerscore;
        const float dt = engine::Time::deltaTime();
        bigbannerscore = SmoothDamp(bigbannerscore, target, velocity, 1.0f, dt);
        // The smoothing only creeps up on the target, and in float steps it can stall short of
        // it (on large scores by more than a point): within half a point, or stalled, it is there.
        if (target - bigbannerscore < 0.5f || (dt > 0.0f && bigbannerscore == before))
            bigbannerscore = target;
        if (bigScore)
            bigScore->SetText(
                fmt::format("{}", static_cast<long long>(std::nearbyint(bigbannerscore))));
        co_await engine::NextFrame();
        if (static_cast<long long>(target) == static_cast<long long>(bigbannerscore))
            break;
    }
    counted_ = true;
}

}  // namespace game
