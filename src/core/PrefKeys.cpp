/*
 * Reads and writes typed preferences by the rules their entries carry, and lists the entries in
 * one type-erased table. A read goes from Get through Stored, which checks the type and range of
 * what the store holds, and ends in the fallback when nothing usable is there. A write goes to the
 * store's setter for its type without a range check; that check waits for the next read. Info
 * wraps an entry's rule in a function, so code that found an entry by name can read it without
 * knowing its type.
 */
#include "core/PrefKeys.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace game {
namespace {

// Whatever is neither std::int32_t nor float counts as text here, so another value type needs its
// own branch both here and in Write.
template <typename T>
constexpr engine::PrefType TypeOfPref() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return engine::PrefType::Int;
    else if constexpr (std::is_same_v<T, float>)
        return engine::PrefType::Float;
    else
        return engine::PrefType::String;
}

template <typename T>
bool Write(std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return engine::Prefs::SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>)
        return engine::Prefs::SetFloat(key, value);
    else
        return engine::Prefs::SetString(key, value);
}

std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    return s.append(a).append(b).append(c);
}

}  // namespace

template <typename T>
std::optional<T> PrefRule<T>::Stored(std::string_view key) const {
    const std::optional<engine::PrefValue> stored = engine::Prefs::GetValue(key);
    if (!stored)
        return std::nullopt;
    std::string problem;
    // The type must match exactly and nothing is converted: an integer stored under the float key
    // "Money" is unusable and reads as 0.
    if (const T* value = std::get_if<T>(&*stored)) {
        if constexpr (std::is_same_v<T, std::string>) {
            return *value;
        } else {
            // Both ends of the range are allowed. "Quality" runs from 0 to 2, so a stored 2 is
            // returned, while a stored 3 is reported and reads as the fallback 2.
            const bool finite = std::is_same_v<T, float> ? std::isfinite(*value) : true;
            if (finite && *value >= min && *value <= max)
                return *value;
            problem = fmt::format("outside {}..{}", min, max);
        }
    } else {
        problem = fmt::format("of type {}, not {}", engine::PrefTypeName(engine::TypeOf(*stored)),
                              engine::PrefTypeName(TypeOfPref<T>()));
    }
    const std::string shown = engine::Prefs::Describe(*stored);
    // The entry's own wording replaces the key and the problem in the message, so it has to say by
    // itself which preference is meant.
    if (!unusable.empty())
        engine::Log::Warning("{} The stored value was: {}", unusable, shown);
    else
        engine::Log::Warning("Preference \"{}\" holds {}, {}; using {}", key, shown, problem,
                             engine::Prefs::Describe(engine::PrefValue(T(fallback))));
    // The unusable value stays in the store, so each further read warns again until something
    // overwrites or deletes it.
    return std::nullopt;
}

template <typename T>
T PrefRule<T>::Get(std::string_view key) const {
    std::optional<T> stored = Stored(key);
    return stored ? std::move(*stored) : T(fallback);
}

template <typename T>
std::optional<engine::PrefValue> Pref<T>::StoredValue() const {
    return engine::Prefs::GetValue(key);
}

template <typename T>
bool Pref<T>::Has() const {
    return engine::Prefs::HasKey(key);
}

template <typename T>
bool Pref<T>::Set(const T& value) const {
    return Write(key, value);
}

template <typename T>
bool Pref<T>::Delete() const {
    return engine::Prefs::DeleteKey(key);
}

// Tests for presence, not for a usable value: a "Volume" stored as 1.5 is left as it is and goes
// on reading as the fallback 1.
template <typename T>
void Pref<T>::StoreFallbackIfMissing() const {
    if (!Has())
        Set(fallback());
}

template <typename T>
PrefKeyInfo Pref<T>::Info() const {
    PrefKeyInfo info{key, TypeOfPref<T>(), engine::PrefValue(T(rule.fallback)), meaning};
    // The function captures a copy of the rule instead of `this`, so it does not depend on where
    // the entry lives.
    info.read = [rule = rule](std::string_view name) { return engine::PrefValue(rule.Get(name)); };
    return info;
}

template <typename T>
std::string LevelPref<T>::Key(std::string_view scene) const {
    return Concat(prefix, scene, suffix);
}

template <typename T>
bool LevelPref<T>::Has(std::string_view scene) const {
    return engine::Prefs::HasKey(Key(scene));
}

template <typename T>
bool LevelPref<T>::Set(std::string_view scene, const T& value) const {
    return Write(Key(scene), value);
}

template <typename T>
bool LevelPref<T>::Delete(std::string_view scene) const {
    return engine::Prefs::DeleteKey(Key(scene));
}

template <typename T>
void LevelPref<T>::StoreFallbackIfMissing(std::string_view scene) const {
    if (!Has(scene))
        Set(scene, T(rule.fallback));
}

template <typename T>
PrefKeyInfo LevelPref<T>::Info() const {
    // The values are matched to the fields of PrefKeyInfo by position, so a field added or moved
    // there must be followed here. `read` comes last and is set separately.
    PrefKeyInfo info{pattern, TypeOfPref<T>(), engine::PrefValue(T(rule.fallback)), meaning, true,
                     prefix,  suffix};
    info.read = [rule = rule](std::string_view name) { return engine::PrefValue(rule.Get(name)); };
    return info;
}

// The template bodies are visible in this source only, so other sources link against these
// instantiations. A new combination, such as a per-level float, needs its own line here.
template struct PrefRule<std::int32_t>;
template struct PrefRule<float>;
template struct PrefRule<std::string>;
template struct Pref<std::int32_t>;
template struct Pref<float>;
template struct Pref<std::string>;
template struct LevelPref<std::int32_t>;
template struct LevelPref<std::string>;

// A fixed key must match whole. For a per-level key the length test also stops prefix and suffix
// from sharing characters: "RecordEarth2Score" has 17, more than the 6 + 5 of "Record" and
// "Score", which leaves "Earth2" as the scene.
bool PrefKeyInfo::Matches(std::string_view name) const {
    if (!perLevel)
        return name == key;
    // A scene name is never empty: "RecordScore" is no level's record.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

const std::vector<PrefKeyInfo>& PrefKeys::Table() {
    // Built once, on the first call, and not changed afterwards, so the pointers Find returns stay
    // valid.
    static const std::vector<PrefKeyInfo> table = {
        Money.Info(),
        LastLoadedLevel.Info(),
        LastOpenedPlanet.Info(),
        CurrentBlocks.Info(),
        BuyBlocks.Info(),
        BoostsSave.Info(),
        ControlMode.Info(),
        Quality.Info(),
        CameraShake.Info(),
        Volume.Info(),
        Music.Info(),
        UsePlayGames.Info(),
        GamesPlayed.Info(),
        DoYouLike.Info(),
        SimpleTutorial.Info(),
        SimpleTutorialPage.Info(),
        FPSenabled.Info(),
        Hand.Info(),
        KeyMoveRight.Info(),
        KeyMoveLeft.Info(),
        KeyMoveUp.Info(),
        KeyMoveDown.Info(),
        KeyRollUp.Info(),
        KeyRollDown.Info(),
        KeyRollRight.Info(),
        KeyRollLeft.Info(),
        KeyCameraLeft.Info(),
        KeyCameraRight.Info(),
        KeyQuickDrop.Info(),
        DailyAttemptDay.Info(),
        DailyResultDay.Info(),
        DailyScore.Info(),
        DailyLayers.Info(),
        DailyStars.Info(),
        DailyProfile.Info(),
        DailyStreak.Info(),
        DailyBestStreak.Info(),
        DailyGameDay.Info(),
        DailyGameAttempt.Info(),
        Record.Info(),
        LevelSave.Info(),
        UseBoostCountInGame.Info(),
    };
    return table;
}

// The first match wins, so fixed entries, which stand first in the table, take precedence over the
// per-level patterns.
const PrefKeyInfo* PrefKeys::Find(std::string_view key) {
    for (const PrefKeyInfo& info : Table())
        if (info.Matches(key))
            return &info;
    return nullptr;
}

}  // namespace game
