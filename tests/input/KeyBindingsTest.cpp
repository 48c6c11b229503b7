// The player's key bindings: what a new player has, binding and swapping, the kept keys, the
// stored form and what a damaged store reads as.

#include <gtest/gtest.h>

#include <set>

#include "core/PrefKeys.h"
#include "input/KeyBindings.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace game {
namespace {

using engine::Key;
using engine::LogCapture;
using engine::Prefs;
using A = ControlAction;
using Kind = KeyBindings::Change::Kind;

class KeyBindingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::SetStore(nullptr); }
    void TearDown() override { Prefs::SetStore(nullptr); }
};

TEST_F(KeyBindingsTest, EveryActionHasItsOwnKeyAndItsPreferenceSaysWhichByDefault) {
    const KeyBindings defaults = KeyBindings::Defaults();
    std::set<Key> keys;
    for (const ControlActionInfo& info : ControlActions()) {
        SCOPED_TRACE(info.pref->key);
        EXPECT_TRUE(keys.insert(defaults.key(info.action)).second) << "two actions on one key";
        EXPECT_FALSE(KeyBindings::IsReserved(info.defaultKey));
        // The preference table says the same as the actions.
        const PrefKeyInfo* pref = PrefKeys::Find(info.pref->key);
        ASSERT_NE(pref, nullptr);
        EXPECT_EQ(std::get<std::string>(pref->fallback), engine::KeyName(info.defaultKey));
    }
    EXPECT_EQ(defaults.key(A::MoveRight), Key::Right);
    EXPECT_EQ(defaults.key(A::RollLeft), Key::A);
    EXPECT_EQ(defaults.key(A::QuickDrop), Key::Space);
    LogCapture cap;
    EXPECT_EQ(KeyBindings::Load(), defaults);  // nothing stored: the defaults, quietly
    EXPECT_TRUE(cap.entries().empty());
}

TEST_F(KeyBindingsTest, AKeyTakenFromAnotherActionIsSwappedAndKeptKeysAreRefused) {
    KeyBindings b = KeyBindings::Defaults();
    KeyBindings::Change c = b.Assign(A::MoveRight, Key::L);
    EXPECT_EQ(c.kind, Kind::Assigned);
    EXPECT_EQ(b.key(A::MoveRight), Key::L);
    EXPECT_FALSE(b.ActionOf(Key::Right).has_value());  // free now

    c = b.Assign(A::RollUp, Key::S);  // roll down's key
    EXPECT_EQ(c.kind, Kind::Swapped);
    EXPECT_EQ(c.other, A::RollDown);
    EXPECT_EQ(b.key(A::RollUp), Key::S);
    EXPECT_EQ(b.key(A::RollDown), Key::W);

    EXPECT_EQ(b.Assign(A::RollUp, Key::S).kind, Kind::Unchanged);
    const KeyBindings before = b;
    for (Key kept : {Key::Escape, Key::Home, Key::Menu, Key::F, Key::F11}) {
        EXPECT_EQ(b.Assign(A::QuickDrop, kept).kind, Kind::Reserved) << engine::KeyName(kept);
        EXPECT_EQ(b, before);
    }
}

TEST_F(KeyBindingsTest, StoredByNameReloadedAndResetToDefaults) {
    KeyBindings b = KeyBindings::Defaults();
    b.Assign(A::QuickDrop, Key::Enter);
    b.Assign(A::CameraLeft, Key::Keypad4);
    b.Store();
    EXPECT_EQ(Prefs::GetString(PrefKeys::KeyQuickDrop), "Enter");
    EXPECT_EQ(Prefs::GetString(PrefKeys::KeyCameraLeft), "Keypad4");
    EXPECT_EQ(KeyBindings::Load(), b);

    EXPECT_EQ(KeyBindings::ResetToDefaults(), KeyBindings::Defaults());
    EXPECT_EQ(Prefs::GetString(PrefKeys::KeyQuickDrop), "Space");
    EXPECT_EQ(KeyBindings::Load(), KeyBindings::Defaults());
}

// A damaged or hand-edited store: the binding that cannot be used reads as its default, with a
// warning that names the preference; the others stay.
TEST_F(KeyBindingsTest, BadStoredBindingsReadAsTheDefaultWithAWarning) {
    struct Case {
        engine::PrefValue stored;
        const char* warning;
    } cases[] = {
        {std::string("Hyper"), "names no key"},
        {std::string(""), "names no key"},
        {std::string("space"), "names no key"},  // names are case-sensitive
        {std::int32_t{44}, "names no key"},      // not text
        {std::string("Escape"), "keeps its own meaning"},
        {std::string("F"), "keeps its own meaning"},
        {std::string("Up"), "another action has"},  // moving up's, read before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        Prefs::SetStore(nullptr);
        Prefs::SetString(PrefKeys::KeyCameraLeft, "K");
        std::visit(
            [](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    Prefs::SetString(PrefKeys::KeyRollRight, v);
                else if constexpr (std::is_same_v<V, std::int32_t>)
                    Prefs::SetInt(PrefKeys::KeyRollRight, v);
            },
            c.stored);
        LogCapture cap;
        KeyBindings::StoredProblems problems;
        const KeyBindings b = KeyBindings::Load(&problems);
        EXPECT_EQ(problems.defaulted, std::vector<A>{A::RollRight});
        EXPECT_FALSE(problems.allDefault);
        EXPECT_EQ(b.key(A::RollRight), Key::D);
        EXPECT_EQ(b.key(A::CameraLeft), Key::K);
        ASSERT_EQ(cap.entries().size(), 1u);
        EXPECT_NE(cap.entries()[0].text.find("\"KeyRollRight\""), std::string::npos)
            << cap.entries()[0].text;
        EXPECT_NE(cap.entries()[0].text.find(c.warning), std::string::npos)
            << cap.entries()[0].text;
    }
}

// A store that gives an earlier action a later one's default leaves the later one nothing to
// fall back to: every binding is the default then, rather than an action without a key.
TEST_F(KeyBindingsTest, AStoreThatLeavesAnActionNoKeyReadsAsTheDefaults) {
    Prefs::SetString(PrefKeys::KeyMoveRight, "Space");  // the quick drop's default
    Prefs::SetString(PrefKeys::KeyQuickDrop, "Space");
    LogCapture cap;
    KeyBindings::StoredProblems problems;
    EXPECT_EQ(KeyBindings::Load(&problems), KeyBindings::Defaults());
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "every key binding is the default"), 1);
    EXPECT_TRUE(problems.allDefault);
    // A store with nothing wrong has nothing to tell.
    Prefs::SetStore(nullptr);
    KeyBindings::Load(&problems);
    EXPECT_FALSE(problems.any());
}

}  // namespace
}  // namespace game
