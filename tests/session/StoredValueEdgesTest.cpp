// Stored values at the edges of their types: counters that stop instead of wrapping, a balance
// that cannot be one, labels of values too large for them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/LevelSetting.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "session/GameOverScreen.h"
#include "session/SessionCounters.h"
#include "session/UIController.h"

namespace game {
namespace {

using engine::Prefs;

class StoredValueEdges : public testing::Test {
  protected:
    // The scene name also serves as the key of the level's record, which the record test reads
    // back as RecordKey("EdgeTest").
    void SetUp() override {
        Prefs::SetStore(nullptr);
        engine::Application::RegisterScene("EdgeTest", [](engine::Scene& s) {
            engine::Node* level = s.CreateNode("SceneBinder");
            // In an assignment the right side is evaluated first, so LevelSetting is added to the
            // node before SceneBinder. The same holds below: the label exists before the
            // SessionCounters that point to it.
            level->AddComponent<SceneBinder>()->_levelSetting = level->AddComponent<LevelSetting>();
            engine::Node* n = s.CreateNode("UIController");
            n->AddComponent<UIController>();
            n->AddComponent<SessionCounters>()->TextMoney =
                n->AddChild("TextMoney")->AddComponent<engine::Text>();
        });
    }
    void TearDown() override { Prefs::SetStore(nullptr); }
    // Loads the scene anew on each call, so the counters read Prefs again and a loop can try one
    // stored value after another. Pointers from the call before are then out of date.
    UIController* Open() {
        app.LoadSceneNow("EdgeTest");
        app.RunFrame();
        return app.scene()->FindObjectOfType<UIController>();
    }
    engine::Application app;
};

TEST_F(StoredValueEdges, GamesPlayedStopsAtTheLargestCount) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // From kMax - 1 the count takes its last step up; from kMax it must stay. A plain increment
    // there would overflow a signed int.
    for (int stored : {kMax - 1, kMax}) {
        Prefs::SetInt(PrefKeys::GamesPlayed, stored);
        UIController* ui = Open();
        ui->GameOver();
        EXPECT_EQ(GameOverScreen::GetGamesPlayed(), kMax) << stored;
    }
}

TEST_F(StoredValueEdges, ScoreBeyondTheRecordRangeIsKeptAsTheLargestRecord) {
    UIController* ui = Open();
    // 1e10 is above the largest int, 2147483647, and converting such a float directly is undefined
    // in C++, so the value has to be limited first.
    ui->counters->TargetScore = 1e10f;
    ui->GameOver();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::RecordKey("EdgeTest")), std::numeric_limits<int>::max());
}

// A stored balance that is not a finite float of 0 or more cannot have come from the game: it
// counts as 0 and the warning keeps what was stored. Before, infinity showed on the label as
// -9223372036854775808.
TEST_F(StoredValueEdges, StoredBalanceThatIsNoBalanceCountsAsZero) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The second member is the stored value as the warning prints it, with quotes around a string.
    // The integer 7 would be a fine amount, but it is not stored as a float and so counts as 0.
    const std::pair<engine::PrefValue, const char*> cases[] = {
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-5.0f, "-5"},
        {std::string("lots"), "\"lots\""},
        {std::int32_t{7}, "7"},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(shown);
        Prefs::SetStore(nullptr);
        std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The type of the variant decides the setter, which keeps a wrong type wrong in
                // the store.
                if constexpr (std::is_same_v<T, float>)
                    Prefs::SetFloat(PrefKeys::Money, v);
                else if constexpr (std::is_same_v<T, std::string>)
                    Prefs::SetString(PrefKeys::Money, v);
                else
                    Prefs::SetInt(PrefKeys::Money, v);
            },
            stored);
        // Made before Open(), since the balance is read and the warning written while the scene
        // loads.
        engine::LogCapture cap;
        UIController* ui = Open();
        EXPECT_EQ(ui->counters->TargetMoney, 0.0f);
        EXPECT_EQ(ui->counters->TextMoney->text(), "0");
        // The text before the value matters: searching for "inf" alone would also match "-inf".
        EXPECT_EQ(
            cap.Count(engine::LogLevel::Warning, std::string("The stored value was: ") + shown), 1);
        // Money earned replaces the bad value with a good one.
        ui->counters->AddMoney(3.0f);
        // Exactly 3 shows that the sum began at 0. Added to the stored infinity or NaN, it would
        // never have become a number again.
        EXPECT_EQ(Prefs::GetFloat(PrefKeys::Money), 3.0f);
    }
}

TEST_F(StoredValueEdges, HugeBalanceStaysFiniteAndItsLabelClamps) {
    const float huge = std::numeric_limits<float>::max();
    Prefs::SetFloat(PrefKeys::Money, huge);
    UIController* ui = Open();
    EXPECT_EQ(ui->counters->TargetMoney, huge);
    // The largest float doubled is infinity in float arithmetic, so the sum must be held at the
    // largest finite value before it is stored.
    ui->counters->AddMoney(huge);
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::Money), huge) << "not infinity";
    app.RunFrame();
    // The label shows the largest long long, 2^63 - 1, as the balance of about 3.4e38 is far
    // beyond it.
    EXPECT_EQ(ui->counters->TextMoney->text(), "9223372036854775807");
}

TEST_F(StoredValueEdges, DisplayValueClampsAtTheEndsOfItsType) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    // 9.2233715e18f is the largest float below 2^63, namely 2^63 - 2^39, and must come through
    // unclamped. NaN shows as 0, and so does -1.5, where plain truncation would give -1.
    const std::pair<float, long long> cases[] = {
        {kInf, kMax},  {1e30f, kMax},  {9.2233715e18f, 9223371487098961920LL},
        {-kInf, kMin}, {-1e30f, kMin}, {std::nanf(""), 0},
        {-0.5f, 0},    {-1.5f, 0}};
    for (auto [value, shown] : cases)
        EXPECT_EQ(SessionCounters::DisplayValue(value), shown) << value;
}

}  // namespace
}  // namespace game
