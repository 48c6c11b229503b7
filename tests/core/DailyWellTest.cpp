// The daily well's ground: calendar days in UTC, the planet and seed of a day, the keyed piece
// draws that make every player's pieces the same, and the stored attempt, result and streak.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <set>

#include "CoreFixture.h"
#include "core/CalendarDay.h"
#include "core/DailyProgress.h"
#include "core/DailyWell.h"
#include "core/PieceSequence.h"
#include "core/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace game::test {
namespace {

CalendarDay Day(const char* text) {
    const std::optional<CalendarDay> d = CalendarDay::Parse(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(CalendarDay{});
}

TEST(CalendarDayTest, ParsesOnlyDaysThatExist) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case& c : std::initializer_list<Case>{{"2025-01-03", true},
                                                     {"2024-02-29", true},
                                                     {"2000-02-29", true},
                                                     {"1970-01-01", true},
                                                     {"9999-12-31", true},
                                                     {"2023-02-29", false},
                                                     {"1900-02-29", false},
                                                     {"2025-04-31", false},
                                                     {"2025-13-01", false},
                                                     {"2025-00-10", false},
                                                     {"2025-01-00", false},
                                                     {"1969-12-31", false},
                                                     {"2025-1-3", false},
                                                     {"2025/01/03", false},
                                                     {"2025-01-03 ", false},
                                                     {"+025-01-03", false},
                                                     {"", false}}) {
        const std::optional<CalendarDay> d = CalendarDay::Parse(c.text);
        EXPECT_EQ(d.has_value(), c.valid) << c.text;
        if (d) {
            EXPECT_EQ(d->ToString(), c.text);
        }
    }
}

TEST(CalendarDayTest, DayNumbersCountFromTheEpochAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(Day("1970-01-01").DayNumber(), 0);
    EXPECT_EQ(Day("2000-03-01").DayNumber(), 11017);
    EXPECT_EQ(Day("2024-12-31").Next(), Day("2025-01-01"));
    EXPECT_EQ(Day("2024-03-01").Previous(), Day("2024-02-29"));
    EXPECT_EQ(Day("2023-03-01").Previous(), Day("2023-02-28"));
    // Every day of four years, forth and back.
    for (std::int64_t n = 19000; n < 19000 + 4 * 366; ++n)
        ASSERT_EQ(CalendarDay::FromDayNumber(n).DayNumber(), n);
}

TEST(CalendarDayTest, TodayIsThePinnedDayUntilUnpinned) {
    EXPECT_FALSE(CalendarDay::pinned());
    const CalendarDay clock = CalendarDay::Today();
    EXPECT_GE(clock.year, 2024);
    CalendarDay::Pin(Day("2031-07-15"));
    EXPECT_EQ(CalendarDay::Today(), Day("2031-07-15"));
    CalendarDay::Pin(std::nullopt);
    EXPECT_GE(CalendarDay::Today(), clock);
}

TEST(DailyWellTest, ThePlanetsTakeTurnsDayByDayAndEveryDayHasItsOwnSeed) {
    const std::vector<std::string> planets = {"Earth2", "Tower", "TrappistH"};
    CalendarDay d = Day("2025-03-30");
    std::set<std::string> seen;
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 3; ++i, d = d.Next()) {
        const DailyWell w = DailyWell::Of(d, planets);
        EXPECT_EQ(w.day, d);
        EXPECT_EQ(w.seed, DailyWell::Of(d, planets).seed);
        seen.insert(w.planet);
        seeds.insert(w.seed);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seeds.size(), 3u);
    // Three days later, the first planet again, with a new seed.
    EXPECT_EQ(DailyWell::Of(d, planets).planet, DailyWell::Of(Day("2025-03-30"), planets).planet);
    EXPECT_FALSE(seeds.contains(DailyWell::Of(d, planets).seed));
    EXPECT_EQ(DailyWell::Of(d, {}).planet, "");
}

TEST(PieceSequenceTest, DrawsAreKeyedStaysInRangeAndAreTheSameInEveryBuild) {
    const PieceSequence s(12345);
    using D = PieceSequence::Draw;
    // Pinned: every build, on every machine, must give these (the daily well's pieces would
    // differ between players otherwise).
    EXPECT_EQ(s.Range(0, D::Figure, 0, 1000), 118);
    EXPECT_EQ(s.Range(1, D::Figure, 0, 1000), 433);
    EXPECT_EQ(s.Range(0, D::SpawnX, 0, 1000), 71);
    EXPECT_EQ(s.Range(7, D::Figure, 0, 4), s.Range(7, D::Figure, 0, 4));
    EXPECT_EQ(s.Range(7, D::Figure, 3, 3), 3);
    int counts[4] = {};
    for (std::int64_t piece = 0; piece < 4000; ++piece) {
        const int v = s.Range(piece, D::TurnX, 0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    for (int c : counts) {
        EXPECT_GT(c, 900);
        EXPECT_LT(c, 1100);
    }
    EXPECT_NE(PieceSequence(1).Range(0, D::Figure, 0, 1 << 30),
              PieceSequence(2).Range(0, D::Figure, 0, 1 << 30));
}

// From piece `from` + 2 on (as a game resumed after `from` landings would draw them): the
// descriptors, spawn points and turns of the next `n` pieces the generator makes.
std::vector<std::string> Pieces(Generator& g, int from, int n) {
    g.ResumeAfter(from);
    g.CreateNextBlock(g.GenerateNextBlock(BlockType::Block));
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        engine::Random::Range(0, 100);  // whatever else the game draws meanwhile
        Block* b = g.Generate();
        const glm::vec3 at = b->node()->position();
        out.push_back(fmt::format("{} {} {} {} {}", g.tempNextBlock->figureNum,
                                  g.tempNextBlock->BlockCustomizationNum, at.x, at.z,
                                  b->node()->localRotation().w));
        engine::Destroy(b->node());
    }
    return out;
}

TEST_F(CoreTest, APieceSequenceMakesTheSamePiecesWhateverElseIsDrawnAndGoesOnAfterAResume) {
    level.fieldSize = {6, 12, 6};
    figures = {{"Cube", 0.0f}, {"Duo", 0.0f}, {"Line3", 0.0f}, {"Corner3", 0.0f}};
    Open();
    generator->UsePieceSequence(99);
    const std::vector<std::string> first = Pieces(*generator, 3, 12);
    engine::Random::SetSeed(4242);
    EXPECT_EQ(Pieces(*generator, 3, 12), first);
    // Three pieces further on: the same pieces from there.
    EXPECT_EQ(Pieces(*generator, 6, 9), std::vector<std::string>(first.begin() + 3, first.end()));
    generator->UsePieceSequence(100);
    EXPECT_NE(Pieces(*generator, 3, 12), first);
}

TEST(DailyProgressTest, OneScoredAttemptADayWithOneResult) {
    const CalendarDay d = Day("2025-05-10");
    EXPECT_FALSE(DailyProgress::AttemptTaken(d));
    DailyProgress::Result r{d, 640, 12, 2, "▂▄"};
    EXPECT_FALSE(DailyProgress::Finish(r));  // no attempt taken
    DailyProgress::TakeAttempt(d);
    EXPECT_TRUE(DailyProgress::AttemptTaken(d));
    EXPECT_FALSE(DailyProgress::AttemptTaken(d.Next()));
    EXPECT_FALSE(DailyProgress::ResultOf(d));
    EXPECT_TRUE(DailyProgress::Finish(r));
    r.score = 9000;
    EXPECT_FALSE(DailyProgress::Finish(r));  // the first result stands
    const std::optional<DailyProgress::Result> kept = DailyProgress::ResultOf(d);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 640);
    EXPECT_EQ(kept->stars, 2);
    EXPECT_EQ(kept->layers, 12);
    EXPECT_EQ(kept->profile, "▂▄");
    EXPECT_FALSE(DailyProgress::ResultOf(d.Next()));
    // The next day's attempt replaces the day, and its result is not the old one.
    DailyProgress::TakeAttempt(d.Next());
    EXPECT_FALSE(DailyProgress::ResultOf(d.Next()));
}

TEST(DailyProgressTest, TheStreakCountsDaysInARowAndBreaksOnAGap) {
    struct Step {
        const char* day;  // an attempt taken that day
        const char* today;
        int streak, best;
    };
    const Step steps[] = {
        {"2025-02-27", "2025-02-27", 1, 1}, {"2025-02-28", "2025-02-28", 2, 2},
        {"2025-02-28", "2025-02-28", 2, 2},  // a second game that day counts once
        {"2025-03-01", "2025-03-02", 3, 3},  // still on the day after: today's may come
        {nullptr, "2025-03-03", 0, 3},       // a missed day ends it
        {"2025-03-04", "2025-03-04", 1, 3}, {"2025-03-05", "2025-03-05", 2, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.day ? s.day : "-") + " seen " + s.today);
        if (s.day)
            DailyProgress::TakeAttempt(Day(s.day));
        EXPECT_EQ(DailyProgress::Streak(Day(s.today)), s.streak);
        EXPECT_EQ(DailyProgress::BestStreak(), s.best);
    }
}

TEST(DailyProgressTest, ADamagedStoredDayReadsAsNone) {
    engine::LogCapture log;
    engine::Prefs::SetString(PrefKeys::DailyAttemptDay, "yesterday");
    engine::Prefs::SetString(PrefKeys::DailyGameDay, "2025-02-30");
    const CalendarDay d = Day("2025-05-10");
    EXPECT_FALSE(DailyProgress::AttemptTaken(d));
    EXPECT_FALSE(DailyProgress::StoredGame());
    EXPECT_EQ(DailyProgress::Streak(d), 0);
    DailyProgress::TakeAttempt(d);
    EXPECT_EQ(DailyProgress::Streak(d), 1);
    EXPECT_TRUE(log.Contains("\"yesterday\" is no day"));
}

}  // namespace
}  // namespace game::test
