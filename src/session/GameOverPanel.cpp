#include "session/GameOverPanel.h"

#include <fmt/format.h>
#include <cmath>

#include "core/SmoothDamp.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace game {

void GameOverPanel::Show(const Result& result) {
    node()->SetActive(true);
    if (layersFilled)
        layersFilled->SetText(fmt::format("{}", result.layers));
    if (moneyReceivedText)
        moneyReceivedText->SetText(fmt::format("{}", static_cast<long long>(result.moneyReceived)));
    if (result.newRecord && newRecord)
        newRecord->SetActive(true);
    if (result.askRating && doYouLike)
        doYouLike->SetActive(true);
    // The rewarded video comes with its service; until then the offer is never shown.
    HideVideoOffer();
    if (highScore)
        highScore->SetText(fmt::format("{}", result.record));
    StartSequence(GainScore(result.score));
}

void GameOverPanel::HideVideoOffer() {
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(false);
}

void GameOverPanel::CloseRatingPrompt() {
    if (doYouLike)
        doYouLike->SetActive(false);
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
