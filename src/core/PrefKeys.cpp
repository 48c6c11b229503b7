#include "core/PrefKeys.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace game {
namespace {

using engine::PrefType;
using engine::PrefValue;

PrefKeyInfo Fixed(std::string_view key, PrefValue fallback, std::string_view meaning) {
    PrefKeyInfo info{key, engine::TypeOf(fallback), std::move(fallback), meaning};
    return info;
}

PrefKeyInfo PerLevel(std::string_view pattern, std::string_view prefix, std::string_view suffix,
                     PrefValue fallback, std::string_view meaning) {
    PrefKeyInfo info = Fixed(pattern, std::move(fallback), meaning);
    info.perLevel = true;
    info.prefix = prefix;
    info.suffix = suffix;
    return info;
}

std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    return s.append(a).append(b).append(c);
}

// The table fallback of `key` when it is a game key of type `want`; otherwise warns and
// returns null so the caller uses the type's zero.
const PrefValue* FallbackFor(std::string_view key, PrefType want) {
    const PrefKeyInfo* info = PrefKeys::Find(key);
    if (!info) {
        engine::Log::Warning("\"{}\" is not a preference key of the game; no default known", key);
        return nullptr;
    }
    if (info->type != want) {
        engine::Log::Warning("Preference \"{}\" is a {} key but was asked for as {}", key,
                             engine::PrefTypeName(info->type), engine::PrefTypeName(want));
        return nullptr;
    }
    return &info->fallback;
}

}  // namespace

bool PrefKeyInfo::Matches(std::string_view name) const {
    if (!perLevel)
        return name == key;
    // A scene name is never empty: "RecordScore" is no level's record.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

std::string PrefKeys::RecordKey(std::string_view scene) {
    return Concat("Record", scene, "Score");
}
std::string PrefKeys::LevelSaveKey(std::string_view scene) {
    return Concat("LevelSave", scene);
}
std::string PrefKeys::UseBoostCountInGameKey(std::string_view scene) {
    return Concat("UseBoostCountInGame", scene);
}

const std::vector<PrefKeyInfo>& PrefKeys::Table() {
    using I = std::int32_t;
    static const std::vector<PrefKeyInfo> table = {
        Fixed(Money, 0.0f, "the money balance"),
        Fixed(LastLoadedLevel, std::string(FirstLevel),
              "the level scene entered last; the boot opens it"),
        Fixed(LastOpenedPlanet, std::string(),
              "scene name of the furthest planet opened; the planet shop creates it with the "
              "first planet"),
        Fixed(CurrentBlocks, I{0}, "number of the skin set in use"),
        Fixed(BuyBlocks, std::string(),
              "purchased flag of every skin set, in set order; missing: the authored flags"),
        Fixed(BoostsSave, std::string(),
              "units owned, selection and levels of every boost; missing: the authored values"),
        Fixed(ControlMode, I{0}, "the touch control scheme: 0 Simple, 1 or 2"),
        Fixed(Quality, I{2}, "graphics quality preset 0, 1 or 2"),
        Fixed(CameraShake, I{1}, "1: camera shake on; 0: off"),
        Fixed(Volume, 1.0f, "master volume, 0 or 1"),
        Fixed(Music, 1.0f, "music volume, 0 or 1"),
        Fixed(UsePlayGames, I{1}, "1: sign in to the games service automatically at boot"),
        Fixed(GamesPlayed, I{0}, "finished games on all levels"),
        Fixed(DoYouLike, I{0}, "present once the rating prompt was shown"),
        Fixed(SimpleTutorial, I{0}, "present once the tutorial of the Simple scheme was offered"),
        Fixed(FPSenabled, I{0}, "1: the frame-time line is shown"),
        Fixed(Hand, I{0},
              "the hand that holds the phone: 0 right, 1 left (the quick drop and rotation "
              "buttons sit under its thumb)"),
        Fixed(KeyMoveRight, std::string("Right"), "key that moves the piece right"),
        Fixed(KeyMoveLeft, std::string("Left"), "key that moves the piece left"),
        Fixed(KeyMoveUp, std::string("Up"), "key that moves the piece up the screen"),
        Fixed(KeyMoveDown, std::string("Down"), "key that moves the piece down the screen"),
        Fixed(KeyRollUp, std::string("W"), "key that rolls the piece up"),
        Fixed(KeyRollDown, std::string("S"), "key that rolls the piece down"),
        Fixed(KeyRollRight, std::string("D"), "key that rolls the piece right"),
        Fixed(KeyRollLeft, std::string("A"), "key that rolls the piece left"),
        Fixed(KeyCameraLeft, std::string("Q"), "key that turns the camera left"),
        Fixed(KeyCameraRight, std::string("E"), "key that turns the camera right"),
        Fixed(KeyQuickDrop, std::string("Space"),
              "key that drops the piece (and starts play on the touch-to-play screen)"),
        Fixed(DailyAttemptDay, std::string(),
              "the day (YYYY-MM-DD, UTC) whose scored daily attempt was taken last; missing: "
              "none yet"),
        Fixed(DailyResultDay, std::string(),
              "the day whose daily attempt is over; the result keys below are that attempt's"),
        Fixed(DailyScore, I{0}, "score of the daily attempt of \"DailyResultDay\""),
        Fixed(DailyLayers, I{0}, "layers cleared in the daily attempt of \"DailyResultDay\""),
        Fixed(DailyStars, I{0}, "stars (0 to 3) of the daily attempt of \"DailyResultDay\""),
        Fixed(DailyProfile, std::string(),
              "the well's height profile as text at the end of that attempt, one glyph a column"),
        Fixed(DailyStreak, I{0}, "days in a row, up to \"DailyAttemptDay\", with a daily attempt"),
        Fixed(DailyBestStreak, I{0}, "the longest streak of days with a daily attempt"),
        Fixed(DailyGameDay, std::string(),
              "the day of the daily well stored under \"LevelSaveDaily\"; missing: none stored"),
        Fixed(DailyGameAttempt, I{0},
              "1: the stored daily game is its day's scored attempt; 0: a practice game"),
        PerLevel("Record<scene>Score", "Record", "Score", I{0},
                 "best score of the level; missing: no record"),
        PerLevel("LevelSave<scene>", "LevelSave", "", std::string(),
                 "the stored running game of the level; missing: none"),
        PerLevel("UseBoostCountInGame<scene>", "UseBoostCountInGame", "", I{0},
                 "boost uses spent in the current game of the level"),
    };
    return table;
}

const PrefKeyInfo* PrefKeys::Find(std::string_view key) {
    for (const PrefKeyInfo& info : Table())
        if (info.Matches(key))
            return &info;
    return nullptr;
}

std::int32_t PrefKeys::GetIntOrDefault(std::string_view key) {
    const PrefValue* fallback = FallbackFor(key, PrefType::Int);
    return engine::Prefs::GetInt(key, fallback ? std::get<std::int32_t>(*fallback) : 0);
}

float PrefKeys::GetFloatOrDefault(std::string_view key) {
    const PrefValue* fallback = FallbackFor(key, PrefType::Float);
    return engine::Prefs::GetFloat(key, fallback ? std::get<float>(*fallback) : 0.0f);
}

float PrefKeys::GetMoney() {
    const std::optional<engine::PrefValue> stored = engine::Prefs::GetValue(Money);
    if (!stored)
        return 0.0f;
    if (const float* money = std::get_if<float>(&*stored);
        money && std::isfinite(*money) && *money >= 0.0f)
        return *money;
    engine::Log::Warning(
        "The stored money balance is not a finite number of 0 or more; it counts as 0 until "
        "money is earned. The stored value was: {}",
        engine::Prefs::Describe(*stored));
    return 0.0f;
}

std::int32_t PrefKeys::GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max) {
    const PrefValue* fallback = FallbackFor(key, PrefType::Int);
    const std::int32_t otherwise = fallback ? std::get<std::int32_t>(*fallback) : min;
    const std::optional<std::int32_t> stored = engine::Prefs::GetInt(key);
    if (!stored)
        return otherwise;  // missing, or of another type (which the store reports)
    if (*stored < min || *stored > max) {
        engine::Log::Warning("Preference \"{}\" holds {}, outside {}..{}; using {}", key, *stored,
                             min, max, otherwise);
        return otherwise;
    }
    return *stored;
}

std::string PrefKeys::GetStringOrDefault(std::string_view key) {
    const PrefValue* fallback = FallbackFor(key, PrefType::String);
    return engine::Prefs::GetString(key, fallback ? std::get<std::string>(*fallback) : "");
}

}  // namespace game
