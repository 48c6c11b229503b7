/*
 * Keeps each counter as a target, changed at once by gains, and a displayed value that Update
 * moves toward it every frame. Begin must run before play adds anything, since it loads the stored
 * balance over both money values. Gains from AddMoney are written immediately, while those from
 * AddMoneyWithBonuses only raise a flag until TakeUnstoredBalance hands the balance over.
 */
#include "session/SessionCounters.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/LevelSetting.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Saturate.h"
#include "platform/ui/Text.h"
#include "session/CoinBurst.h"

namespace game {

void SessionCounters::Load() {
    if (!levelSetting)
        if (SceneBinder* binder = SceneBinder::instance())
            levelSetting = binder->levelSetting();
    if (!timeToEndAnim && timeToEndText)
        timeToEndAnim = timeToEndText->GetComponent<engine::Animator>();
}

void SessionCounters::Begin(float multiplierBonus) {
    if (TextScore)
        TextScoreStartFontSize = TextScore->fontSize;
    // Adds to the multiplier rather than setting it, so a second call would count the bonus twice.
    MoneyMultiplier += multiplierBonus;
    PrefKeys::Money.StoreFallbackIfMissing();
    Money = PrefKeys::Money.Get();
    if (TextMoney)
        TextMoney->SetText(fmt::format("{}", Money));
    // Equal values keep the display from running up from zero at the start.
    TargetMoney = Money;
}

void SessionCounters::Hide() {
    if (TextScore)
        TextScore->SetEnabled(false);
    if (timeToEndText)
        timeToEndText->SetEnabled(false);
}

long long SessionCounters::DisplayValue(float value) {
    // The 0.7 lets a chasing value reach its target on screen: 99.3 already reads 100, while 99.2
    // still reads 99.
    return engine::SaturatingCast<long long>(static_cast<double>(value) + 0.7);
}

void SessionCounters::Update() {
    // Only a rising score is chased; the last 0.1 is left open, which the rounding in DisplayValue
    // hides.
    if (TargetScore - Score > 0.1f) {
        if (TextScore)
            TextScore->fontSize = TextScoreStartFontSize + 10.0f;
        Score += (TargetScore - Score) * 0.05f;
        if (TextScore)
            TextScore->SetText(fmt::format("{}", DisplayValue(Score)));
    } else if (TextScore) {
        TextScore->fontSize = TextScoreStartFontSize;
    }

    Money += (TargetMoney - Money) * 0.05f;
    if (TextMoney)
        TextMoney->SetText(fmt::format("{}", DisplayValue(Money)));
}

void SessionCounters::AddScore(float scoradd) {
    TargetScore += scoradd;
}

void SessionCounters::Count(float moneyadd) {
    // The balance stops at the largest float rather than becoming infinite.
    TargetMoney = std::min(TargetMoney + moneyadd, std::numeric_limits<float>::max());
    moneyReceived += moneyadd;
    if (GoldParticleSys) {
        if (GoldParticleSys->isPlaying())
            GoldParticleSys->Pause();
        GoldParticleSys->emissionRate = 2.0f * moneyadd;
        GoldParticleSys->Play();
    }
}

void SessionCounters::AddMoney(float moneyadd) {
    // Written as a negation so that NaN is refused too.
    if (!(moneyadd > 0.0f))
        return;
    Count(moneyadd);
    PrefKeys::Money.Set(TargetMoney);
    // The whole balance was just written, including layer earnings still waiting, so nothing is
    // left to hand over.
    balanceUnstored_ = false;
}

float SessionCounters::MoneyWithBonuses(float moneyadd, float multiplierBonus) const {
    const float level = levelSetting ? levelSetting->MoneyBonusMultiplier() : 1.0f;
    // With a multiplier of 1, a bonus of 0.5 and a level factor of 2, 10 pays 30.
    return (MoneyMultiplier + multiplierBonus) * moneyadd * level;
}

void SessionCounters::AddMoneyWithBonuses(float moneyadd) {
    const float pay = MoneyWithBonuses(moneyadd);
    if (!(pay > 0.0f))
        return;
    Count(pay);
    balanceUnstored_ = true;
}

std::optional<engine::PrefChange> SessionCounters::TakeUnstoredBalance() {
    if (!balanceUnstored_)
        return std::nullopt;
    // A second call returns nothing until more is earned, so the caller must store the change it
    // receives.
    balanceUnstored_ = false;
    return engine::PrefChange(PrefKeys::Money, TargetMoney);
}

namespace {
// At least two digits, the sign in front of them: -5 reads "-05".
std::string TwoDigits(int value) {
    // Widened before negation, as the smallest int has no positive counterpart.
    return value < 0 ? fmt::format("-{:02d}", -static_cast<long long>(value))
                     : fmt::format("{:02d}", value);
}
}  // namespace

std::string SessionCounters::FormatTimeToEnd(float time) {
    // Both parts truncate toward zero; the remainder keeps the sign of the time.
    const int minutes = static_cast<int>(time / 60.0f);
    // 125.9 gives 2 minutes and 5 seconds, shown as "02:05".
    const int seconds = static_cast<int>(std::fmod(time, 60.0f));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void SessionCounters::SetTimeToEnd(float time) {
    if (timeToEndText)
        timeToEndText->SetText(FormatTimeToEnd(time));
    if (timeToEndAnim)
        timeToEndAnim->SetBool("Alert", time <= 10.0f);
}

}  // namespace game
