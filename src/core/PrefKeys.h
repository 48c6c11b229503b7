#pragma once
// Every preference key of the game, declared once: its text, its type, the value that
// stands for a missing key, and what it means. Per-level keys come from one builder per
// prefix. Stored keys are a contract with players' saved data: never rename one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PrefsStore.h"

namespace game {

struct PrefKeyInfo {
    // The key itself; for a per-level key, a pattern such as "Record<scene>Score".
    std::string_view key;
    engine::PrefType type;
    // What a missing key reads as.
    engine::PrefValue fallback;
    std::string_view meaning;
    // Per-level keys are `prefix + scene name + suffix`.
    bool perLevel = false;
    std::string_view prefix;
    std::string_view suffix;

    bool Matches(std::string_view name) const;
};

class PrefKeys {
  public:
    static constexpr std::string_view Money = "Money";
    static constexpr std::string_view LastLoadedLevel = "LastLoadedLevel";
    static constexpr std::string_view LastOpenedPlanet = "LastOpenedPlanet";
    static constexpr std::string_view CurrentBlocks = "CurrentBlocks";
    static constexpr std::string_view BuyBlocks = "BuyBlocks";
    static constexpr std::string_view BoostsSave = "BoostsSave";
    static constexpr std::string_view ControlMode = "ControlMode";
    static constexpr std::string_view Quality = "Quality";
    static constexpr std::string_view CameraShake = "CameraShake";
    static constexpr std::string_view Volume = "Volume";
    static constexpr std::string_view Music = "Music";
    static constexpr std::string_view UsePlayGames = "UsePlayGames";
    static constexpr std::string_view GamesPlayed = "GamesPlayed";
    static constexpr std::string_view DoYouLike = "DoYouLike";
    static constexpr std::string_view SimpleTutorial = "SimpleTutorial";
    static constexpr std::string_view FPSenabled = "FPSenabled";
    static constexpr std::string_view Hand = "Hand";
    // The key of each action in play, by key name.
    static constexpr std::string_view KeyMoveRight = "KeyMoveRight";
    static constexpr std::string_view KeyMoveLeft = "KeyMoveLeft";
    static constexpr std::string_view KeyMoveUp = "KeyMoveUp";
    static constexpr std::string_view KeyMoveDown = "KeyMoveDown";
    static constexpr std::string_view KeyRollUp = "KeyRollUp";
    static constexpr std::string_view KeyRollDown = "KeyRollDown";
    static constexpr std::string_view KeyRollRight = "KeyRollRight";
    static constexpr std::string_view KeyRollLeft = "KeyRollLeft";
    static constexpr std::string_view KeyCameraLeft = "KeyCameraLeft";
    static constexpr std::string_view KeyCameraRight = "KeyCameraRight";
    static constexpr std::string_view KeyQuickDrop = "KeyQuickDrop";
    // The daily well (DailyProgress): the day of the scored attempt taken last, its result once
    // it is over (valid while "DailyResultDay" names that day), the streak of days in a row
    // with an attempt and the best streak, and the day of the daily game stored under
    // "LevelSaveDaily" with whether it is that day's attempt.
    static constexpr std::string_view DailyAttemptDay = "DailyAttemptDay";
    static constexpr std::string_view DailyResultDay = "DailyResultDay";
    static constexpr std::string_view DailyScore = "DailyScore";
    static constexpr std::string_view DailyLayers = "DailyLayers";
    static constexpr std::string_view DailyStars = "DailyStars";
    static constexpr std::string_view DailyProfile = "DailyProfile";
    static constexpr std::string_view DailyStreak = "DailyStreak";
    static constexpr std::string_view DailyBestStreak = "DailyBestStreak";
    static constexpr std::string_view DailyGameDay = "DailyGameDay";
    static constexpr std::string_view DailyGameAttempt = "DailyGameAttempt";

    // The level a new player starts on: the boot opens it when no level was played yet, and a
    // missing "LastLoadedLevel" reads as it. Its level file must exist and come first in the
    // planet shop (checked when the authored data loads). Defined here, once.
    static constexpr std::string_view FirstLevel = "Earth2";

    // "Record" + scene + "Score": the best score of the level.
    static std::string RecordKey(std::string_view scene);
    // "LevelSave" + scene: the stored running game of the level.
    static std::string LevelSaveKey(std::string_view scene);
    // "UseBoostCountInGame" + scene: boost uses spent in the level's current game.
    static std::string UseBoostCountInGameKey(std::string_view scene);

    // Every key the game stores: the fixed keys, then the per-level patterns.
    static const std::vector<PrefKeyInfo>& Table();
    // The entry `key` belongs to (fixed or per-level), or null when it is not a game key.
    static const PrefKeyInfo* Find(std::string_view key);

    // The stored value of `key`, or its table fallback when missing or of another type.
    // A key outside the table, or one of another type than asked, logs a warning and
    // reads as 0 / 0.0 / "" unless stored.
    static std::int32_t GetIntOrDefault(std::string_view key);
    static float GetFloatOrDefault(std::string_view key);
    static std::string GetStringOrDefault(std::string_view key);

    // The stored money balance, 0 when missing. A stored balance that is not a finite float
    // of 0 or more is none the game could have written (a damaged or hand-edited store): it
    // reads as 0, with a warning that keeps the stored value in the log.
    static float GetMoney();
    // An integer setting that must lie in [min, max]: the stored value, or the table fallback
    // when missing; a stored value outside the range or of another type (a damaged or
    // hand-edited store) reads as the fallback too, with a warning naming the key and value
    // (the store itself gives the one for another type).
    static std::int32_t GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max);
};

}  // namespace game
