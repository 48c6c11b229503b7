/*
 * Fills the game-over panel from a Result and plays its timed parts. Show sets the fixed texts at
 * once and starts sequences that go on over later frames: the count, the stars and, when asked
 * for, the rating prompt. The first two raise counted_ and starsShown_, and the prompt waits for
 * both. The video offer has its own calls, for when it is taken and when the video has ended.
 */
#include "session/GameOverPanel.h"

#include <fmt/format.h>
#include <cmath>

#include "core/SmoothDamp.h"
#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/Stars.h"
#include "ui/WidgetKit.h"

namespace game {

void GameOverPanel::Show(const Result& result) {
    node()->SetActive(true);
    for (auto& piece : hiddenWhileShown)
        if (piece)
            piece->SetActive(false);
    if (reasonText)
        reasonText->SetText(
            AutoLang::getText(result.timeUp ? LangKeys::GameTimeUp : LangKeys::GameWellFull));
    if (layersFilled)
        layersFilled->SetText(fmt::format("{}", result.layers));
    ShowMoneyReceived(result.moneyReceived);
    if (result.newRecord && newRecord)
        newRecord->SetActive(true);
    ShowVideoOffer(result.videoBonus);
    // Both flags fall before the sequences that raise them are started; left over from an earlier
    // showing, they would let the rating prompt in too early.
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
    const bool offered = bonus >= 1;
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(offered);
    if (videoResult)
        videoResult->node()->SetActive(false);
    if (offered && rewardedBonus)
        rewardedBonus->SetText(fmt::format("+{}", bonus));
    // The height is fitted only here, so taking the offer later hides the button without resizing
    // the panel.
    FitVideoOffer(offered);
}

void GameOverPanel::VideoOfferTaken() {
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(false);
}

// `bonus` is used only for a finished video; the other results show a fixed text. The line is set
// and coloured before its node becomes active.
void GameOverPanel::ShowVideoResult(engine::ShowResult result, int bonus) {
    VideoOfferTaken();
    if (!videoResult)
        return;
    std::string line;
    switch (result) {
        case engine::ShowResult::Finished:
            line = AutoLang::Fill(LangKeys::MenuBonusPaid, {std::to_string(bonus)});
            break;
        case engine::ShowResult::Skipped:
            line = AutoLang::getText(LangKeys::MenuVideoSkipped);
            break;
        case engine::ShowResult::Failed:
            line = AutoLang::getText(LangKeys::MenuVideoFailed);
            break;
    }
    videoResult->SetText(line);
    // Gold for money paid, the quiet colour of the panel's rows for none.
    videoResult->SetColor(result == engine::ShowResult::Finished ? WidgetKit::kGold
                                                                 : WidgetKit::kDimText);
    videoResult->node()->SetActive(true);
}

void GameOverPanel::FitVideoOffer(bool offered) {
    auto* rect = node()->GetComponent<engine::RectTransform>();
    if (!rect || videoOfferSpace <= 0.0f)
        return;
    // The full height is taken once, while the rectangle still has it; -1 marks it as not taken
    // yet. Read again after a fit without the offer, it would already be the reduced height, and
    // the panel would shrink further with each fit.
    if (fullHeight_ < 0.0f)
        fullHeight_ = rect->sizeDelta.y;
    // With a full height of 900 and an offer space of 120, the panel is 900 high with the offer
    // and 780 without, however often it is fitted.
    rect->sizeDelta.y = offered ? fullHeight_ : fullHeight_ - videoOfferSpace;
}

bool GameOverPanel::videoOffered() const {
    return VideoAdsBtn && VideoAdsBtn->activeSelf();
}

// The fraction is cut off, not rounded: 20.9 shows as 20. The video bonus is worked out from the
// same whole amount.
void GameOverPanel::ShowMoneyReceived(float moneyReceived) {
    if (moneyReceivedText)
        moneyReceivedText->SetText(fmt::format("{}", static_cast<long long>(moneyReceived)));
}

void GameOverPanel::Update() {
    if (!doYouLike || !doYouLike->activeSelf())
        return;
    if (auto* anim = GetComponent<engine::Animator>();
        anim && anim->HasParameter("ShopMenu") && anim->GetBool("ShopMenu"))
        CloseRatingPrompt();
}

// Making the node inactive also calls off a prompt that has not slid in yet, since
// RevealRatingPrompt checks for it after its pause.
void GameOverPanel::CloseRatingPrompt() {
    if (doYouLike)
        doYouLike->SetActive(false);
}

// The thresholds are taken by value because the sequence goes on after Show has returned, when the
// caller's Result may be gone.
engine::Sequence GameOverPanel::ShowStars(float score, std::vector<float> thresholds) {
    co_await engine::Seconds(kStarsDelay);
    if (!gameOverStars) {
        // Raised without any stars too, otherwise RevealRatingPrompt would wait for them without
        // end.
        starsShown_ = true;
        co_return;
    }
    gameOverStars->InitializeStar(score, thresholds);
    engine::Log::Info("Stars: {} of {}", gameOverStars->earned(), gameOverStars->stars.size());
    engine::Ref<engine::Animator> pop = gameOverStars->GetComponent<engine::Animator>();
    // `pop` is tested again after each wait, as the stars may go while the sequence is suspended.
    // Without an animator the stars count as shown at once.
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

// Moves the shown score towards the target by one smoothing step a frame, keeping `velocity`
// between steps. A target below the shown value is taken at once, as the difference is then under
// half a point.
engine::Sequence GameOverPanel::GainScore(float target) {
    float velocity = 0.0f;
    for (;;) {
        // Kept to notice a stall. A frame with a delta time of 0 is not taken for one, since no
        // time has passed in which the value could move.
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
        // Tested after the wait, so the final number has been set a frame before counted_ is
        // raised.
        if (static_cast<long long>(target) == static_cast<long long>(bigbannerscore))
            break;
    }
    counted_ = true;
}

}  // namespace game
