#pragma once
// Every preference key of the game, declared once: its text, its type, the value that stands for
// a missing or unusable key, the range a stored value must lie in, and what it means. Per-level
// keys come from one entry per prefix. Every read and write of a stored preference goes through
// these entries, so a default or a range is written nowhere else.
//
// Stored keys, their types and their defaults are a contract with players' saved data: never
// rename or retype one, only add new ones (and list them in PrefKeys::Table()).

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/storage/PrefsStore.h"

namespace game {

// A type-erased view of one entry, for the table and the checks over it.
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
    // Reads `name` (the key, or a key of this per-level entry) by the entry's rule: the stored
    // value when usable, else the fallback.
    std::function<engine::PrefValue(std::string_view name)> read;

    bool Matches(std::string_view name) const;
};

// How an entry holds its fallback: text as a view, numbers as they are.
template <typename T>
using PrefConstant = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

// The rule of a stored value of type T (std::int32_t, float or std::string): its fallback and,
// for numbers, the range [min, max] it must lie in (floats must also be finite).
template <typename T>
struct PrefRule {
    PrefConstant<T> fallback;
    PrefConstant<T> min{};
    PrefConstant<T> max{};
    // When set, the warning about an unusable stored value in words of its own; the stored
    // value follows it.
    std::string_view unusable{};

    // The stored value of `key` when it is there, of type T and within range; nothing when it
    // is missing. One stored but unusable (another type, out of range: a damaged or hand-edited
    // store) is nothing too, with a warning naming the key and the value.
    std::optional<T> Stored(std::string_view key) const;
    // The stored value, or the fallback.
    T Get(std::string_view key) const;
};

// One fixed key.
template <typename T>
struct Pref {
    std::string_view key;
    PrefRule<T> rule;
    std::string_view meaning;

    // The key itself, for code and tests that speak to the store directly.
    constexpr operator std::string_view() const { return key; }

    T Get() const { return rule.Get(key); }
    std::optional<T> Stored() const { return rule.Stored(key); }
    // The stored value of whatever type, unchecked: for a reader with checks of its own.
    std::optional<engine::PrefValue> StoredValue() const;
    T fallback() const { return T(rule.fallback); }
    bool Has() const;
    // False when the change is kept for this run only (see engine::PrefsStore).
    bool Set(const T& value) const;
    bool Delete() const;
    // Writes the fallback when the key is missing: the value is then in the store for good.
    void StoreFallbackIfMissing() const;
    PrefKeyInfo Info() const;
};

// Keys `prefix + scene + suffix`, one per level.
template <typename T>
struct LevelPref {
    std::string_view prefix;
    std::string_view suffix;
    std::string_view pattern;  // "Record<scene>Score"
    PrefRule<T> rule;
    std::string_view meaning;

    std::string Key(std::string_view scene) const;
    T Get(std::string_view scene) const { return rule.Get(Key(scene)); }
    std::optional<T> Stored(std::string_view scene) const { return rule.Stored(Key(scene)); }
    bool Has(std::string_view scene) const;
    bool Set(std::string_view scene, const T& value) const;
    bool Delete(std::string_view scene) const;
    void StoreFallbackIfMissing(std::string_view scene) const;
    PrefKeyInfo Info() const;
};

using IntPref = Pref<std::int32_t>;
using FloatPref = Pref<float>;
using TextPref = Pref<std::string>;

class PrefKeys {
    static constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
    static constexpr float kFloatMax = std::numeric_limits<float>::max();

  public:
    // The level a new player starts on: the boot opens it when no level was played yet, and a
    // missing "LastLoadedLevel" reads as it. Its level file must exist and come first in the
    // planet shop (checked when the authored data loads). Defined here, once.
    static constexpr std::string_view FirstLevel = "Earth2";

    static constexpr FloatPref Money{
        "Money",
        {0.0f, 0.0f, kFloatMax,
         "The stored money balance is not a finite number of 0 or more; it counts as 0 until "
         "money is earned."},
        "the money balance"};
    static constexpr TextPref LastLoadedLevel{
        "LastLoadedLevel", {FirstLevel}, "the level scene entered last; the boot opens it"};
    static constexpr TextPref LastOpenedPlanet{
        "LastOpenedPlanet",
        {""},
        "scene name of the furthest planet opened; the planet shop creates it with the first "
        "planet"};
    static constexpr IntPref CurrentBlocks{
        "CurrentBlocks", {0, 0, kIntMax}, "number of the skin set in use"};
    static constexpr TextPref BuyBlocks{
        "BuyBlocks",
        {""},
        "purchased flag of every skin set, in set order; missing: the authored flags"};
    static constexpr TextPref BoostsSave{
        "BoostsSave",
        {""},
        "units owned, selection and levels of every boost; missing: the authored values"};
    // The range is the schemes of session/ControlMode.h (checked by the tests).
    static constexpr IntPref ControlMode{
        "ControlMode", {0, 0, 2}, "the touch control scheme: 0 Simple, 1 or 2"};
    // The range is the presets of engine::QualitySettings (checked by the tests).
    static constexpr IntPref Quality{"Quality", {2, 0, 2}, "graphics quality preset 0, 1 or 2"};
    static constexpr IntPref CameraShake{"CameraShake", {1, 0, 1}, "1: camera shake on; 0: off"};
    static constexpr FloatPref Volume{"Volume", {1.0f, 0.0f, 1.0f}, "master volume, 0 or 1"};
    static constexpr FloatPref Music{"Music", {1.0f, 0.0f, 1.0f}, "music volume, 0 or 1"};
    static constexpr IntPref UsePlayGames{
        "UsePlayGames", {1, 0, 1}, "1: sign in to the games service automatically at boot"};
    static constexpr IntPref GamesPlayed{
        "GamesPlayed", {0, 0, kIntMax}, "finished games on all levels"};
    static constexpr IntPref DoYouLike{
        "DoYouLike", {0, 0, 1}, "present once the rating prompt was shown"};
    static constexpr IntPref SimpleTutorial{
        "SimpleTutorial", {0, 0, 1}, "present once the tutorial of the Simple scheme was offered"};
    static constexpr IntPref SimpleTutorialPage{
        "SimpleTutorialPage",
        {0, 0, kIntMax},
        "page (from 0) the Simple scheme's tutorial goes on from in the next game, when a game "
        "ended before the tutorial did; missing: nothing to go on with"};
    static constexpr IntPref FPSenabled{"FPSenabled", {0, 0, 1}, "1: the frame-time line is shown"};
    static constexpr IntPref Hand{"Hand",
                                  {0, 0, 1},
                                  "the hand that holds the phone: 0 right, 1 left (the quick drop "
                                  "and rotation buttons sit under its thumb)"};
    // The key of each action in play, by key name.
    static constexpr TextPref KeyMoveRight{
        "KeyMoveRight", {"Right"}, "key that moves the piece right"};
    static constexpr TextPref KeyMoveLeft{"KeyMoveLeft", {"Left"}, "key that moves the piece left"};
    static constexpr TextPref KeyMoveUp{
        "KeyMoveUp", {"Up"}, "key that moves the piece up the screen"};
    static constexpr TextPref KeyMoveDown{
        "KeyMoveDown", {"Down"}, "key that moves the piece down the screen"};
    static constexpr TextPref KeyRollUp{"KeyRollUp", {"W"}, "key that rolls the piece up"};
    static constexpr TextPref KeyRollDown{"KeyRollDown", {"S"}, "key that rolls the piece down"};
    static constexpr TextPref KeyRollRight{"KeyRollRight", {"D"}, "key that rolls the piece right"};
    static constexpr TextPref KeyRollLeft{"KeyRollLeft", {"A"}, "key that rolls the piece left"};
    static constexpr TextPref KeyCameraLeft{
        "KeyCameraLeft", {"Q"}, "key that turns the camera left"};
    static constexpr TextPref KeyCameraRight{
        "KeyCameraRight", {"E"}, "key that turns the camera right"};
    static constexpr TextPref KeyQuickDrop{
        "KeyQuickDrop",
        {"Space"},
        "key that drops the piece (and starts play on the touch-to-play screen)"};

    // The daily well (DailyProgress): the day of the scored attempt taken last, its result once
    // it is over (valid while "DailyResultDay" names that day), the streak of days in a row
    // with an attempt and the best streak, and the day of the daily game stored under
    // "LevelSaveDaily" with whether it is that day's attempt. Days are written YYYY-MM-DD (UTC).
    static constexpr TextPref DailyAttemptDay{
        "DailyAttemptDay",
        {""},
        "the day whose scored daily attempt was taken last; missing: none"};
    static constexpr TextPref DailyResultDay{
        "DailyResultDay",
        {""},
        "the day whose daily attempt is over; the daily result keys are that attempt's"};
    static constexpr IntPref DailyScore{
        "DailyScore", {0, 0, kIntMax}, "score of the daily attempt of \"DailyResultDay\""};
    static constexpr IntPref DailyLayers{
        "DailyLayers",
        {0, 0, kIntMax},
        "layers cleared in the daily attempt of \"DailyResultDay\""};
    static constexpr IntPref DailyStars{
        "DailyStars", {0, 0, 3}, "stars of the daily attempt of \"DailyResultDay\""};
    static constexpr TextPref DailyProfile{
        "DailyProfile",
        {""},
        "the well's height profile as text at the end of that attempt, one glyph a column"};
    static constexpr IntPref DailyStreak{
        "DailyStreak",
        {0, 0, kIntMax},
        "days in a row, up to \"DailyAttemptDay\", with a daily attempt"};
    static constexpr IntPref DailyBestStreak{
        "DailyBestStreak", {0, 0, kIntMax}, "the longest streak of days with a daily attempt"};
    static constexpr TextPref DailyGameDay{
        "DailyGameDay",
        {""},
        "the day of the daily well stored under \"LevelSaveDaily\"; missing: none stored"};
    static constexpr IntPref DailyGameAttempt{
        "DailyGameAttempt",
        {0, 0, 1},
        "1: the stored daily game is its day's scored attempt; 0: a practice game"};

    // "Record" + scene + "Score": the best score of the level.
    static constexpr LevelPref<std::int32_t> Record{"Record",
                                                    "Score",
                                                    "Record<scene>Score",
                                                    {0, 0, kIntMax},
                                                    "best score of the level; missing: no record"};
    // "LevelSave" + scene: the stored running game of the level.
    static constexpr LevelPref<std::string> LevelSave{
        "LevelSave",
        "",
        "LevelSave<scene>",
        {""},
        "the stored running game of the level; missing: none"};
    // "UseBoostCountInGame" + scene: boost uses spent in the level's current game.
    static constexpr LevelPref<std::int32_t> UseBoostCountInGame{
        "UseBoostCountInGame",
        "",
        "UseBoostCountInGame<scene>",
        {0, 0, kIntMax},
        "boost uses spent in the current game of the level"};

    static std::string RecordKey(std::string_view scene) { return Record.Key(scene); }
    static std::string LevelSaveKey(std::string_view scene) { return LevelSave.Key(scene); }
    static std::string UseBoostCountInGameKey(std::string_view scene) {
        return UseBoostCountInGame.Key(scene);
    }

    // Every key the game stores: the fixed keys, then the per-level patterns.
    static const std::vector<PrefKeyInfo>& Table();
    // The entry `key` belongs to (fixed or per-level), or null when it is not a game key.
    static const PrefKeyInfo* Find(std::string_view key);
};

}  // namespace game
