#pragma once
// The counters of a level's session: the score and the money, each as its true value and as the
// value on screen that chases it (5 % of the gap per frame, shown as the whole part of the value
// + 0.7, the score text larger while it catches up), and the remaining-time display. Money is
// stored under "Money" as soon as it is earned, so it stays even if the game is not finished;
// what clearing layers earns is stored by the session together with the game that earned it.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/storage/PrefsStore.h"

namespace game {

class CoinBurst;
class LevelSetting;

class SessionCounters : public engine::Component {
  public:
    // Takes the level setting from the scene registry and the clock's animation controller from
    // its text, unless the scene set them.
    void Load() override;
    // The displays chase the true values.
    void Update() override;

    // The level starts: the score text's size is taken, `multiplierBonus` (the money multiplier
    // boost's share) is added to MoneyMultiplier and the balance is read from "Money" (written
    // with 0 when absent).
    void Begin(float multiplierBonus);
    // Game over: the score and the clock go off the screen.
    void Hide();

    void AddScore(float scoradd);
    // Ignores amounts that are not positive; stores the new balance under "Money" at once.
    void AddMoney(float moneyadd);
    // Money that clearing layers earns: MoneyWithBonuses(moneyadd) is counted and shown like
    // AddMoney's, but the new balance waits in TakeUnstoredBalance, for the session to store it
    // in one transaction with the game that earned it.
    void AddMoneyWithBonuses(float moneyadd);
    // What AddMoneyWithBonuses(moneyadd) pays: MoneyMultiplier * moneyadd * the level's
    // MoneyBonusMultiplier; before Begin, `multiplierBonus` stands for the share Begin adds.
    float MoneyWithBonuses(float moneyadd, float multiplierBonus = 0.0f) const;
    // The change that stores the balance under "Money", when money has been counted since the
    // balance was last stored; from then on it counts as stored.
    std::optional<engine::PrefChange> TakeUnstoredBalance();
    // Shows the time as "mm:ss" and sets "Alert" when time <= 10.
    void SetTimeToEnd(float time);
    // The text SetTimeToEnd shows for `time` (minutes and seconds, two digits each).
    static std::string FormatTimeToEnd(float time);
    // The integer a counter value is shown as: the integer part of value + 0.7.
    static long long DisplayValue(float value);

    // Displayed (chasing) values.
    float displayedScore() const { return Score; }
    float displayedMoney() const { return Money; }

    // The score of the running game, the player's balance and the money earned in this game.
    float TargetScore = 0.0f;
    float TargetMoney = 0.0f;
    float moneyReceived = 0.0f;
    float MoneyMultiplier = 1.0f;
    engine::Ref<engine::Text> TextScore;
    engine::Ref<engine::Text> TextMoney;
    engine::Ref<CoinBurst> GoldParticleSys;
    engine::Ref<engine::Text> timeToEndText;
    engine::Ref<engine::Animator> timeToEndAnim;  // on timeToEndText: bool "Alert"
    engine::Ref<LevelSetting> levelSetting;

  private:
    // Counts money earned: the balance, this game's earnings and the coins flying.
    void Count(float moneyadd);

    bool balanceUnstored_ = false;
    float Score = 0.0f;
    float TextScoreStartFontSize = 0.0f;
    float Money = 0.0f;
};

}  // namespace game
