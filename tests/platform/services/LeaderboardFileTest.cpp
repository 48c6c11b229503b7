// The local games service's leaderboard file: replaced whole or not at all, a damaged file kept
// aside, scores read without wrapping, the bests kept with their days, files of earlier versions
// read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/services/GamesService.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/PrivateMounts.h"
#include "platform/storage/SaveHealth.h"
#include "platform/storage/TempDir.h"

using engine::LocalGamesService;
using engine::LogCapture;
using engine::LogLevel;
using engine::ReadBytes;
using engine::SaveFault;
using engine::SaveHealth;
using engine::WriteBytes;
namespace fs = std::filesystem;

namespace {

class LeaderboardFile : public testing::Test {
  protected:
    void SetUp() override { SaveHealth::Reset(); }
    void TearDown() override { SaveHealth::Reset(); }
    // A signed-in service on `file`.
    std::unique_ptr<LocalGamesService> SignedIn(const std::string& file) {
        auto games = std::make_unique<LocalGamesService>(file);
        games->SetToday([] { return std::string("2026-12-24"); });
        games->Authenticate(nullptr);
        app.RunFrame();  // the answer arrives on the next frame
        EXPECT_TRUE(games->IsAuthenticated());
        return games;
    }
    engine::Application app;
};

// A full disk once turned the file into an empty one: the new file was renamed over the old
// one without a check that it was written. Now the old records stay, the player is told, and
// the save is retried until it succeeds.
TEST_F(LeaderboardFile, FullDiskKeepsTheOldFileAndRetries) {
    std::string why;
    if (!PrivateMounts::Available(&why))
        GTEST_SKIP() << "no private mounts: " << why;
    TempDir dir;
    Tmpfs disk(dir.File("disk"), 256 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    const std::string file = disk.File("leaderboards.json");
    WriteBytes(file, R"({"tower":150,"city":90})");
    auto games = SignedIn(file);
    disk.Fill();

    LogCapture cap;
    games->ReportScore("tower", 250, nullptr);
    EXPECT_EQ(ReadBytes(file), R"({"tower":150,"city":90})");
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_EQ(games->Best("tower"), 250) << "the run keeps the new best";
    ASSERT_FALSE(SaveHealth::ok());
    EXPECT_EQ(SaveHealth::First().source, file);
    EXPECT_EQ(SaveHealth::First().fault, SaveFault::DiskFull);
    EXPECT_EQ(cap.Count(LogLevel::Error, "the old file is kept"), 1);
    SaveHealth::Retry();
    EXPECT_EQ(cap.Count(LogLevel::Error, "the old file is kept"), 1) << "logged once per failure";

    disk.Unfill();
    SaveHealth::Retry();
    EXPECT_TRUE(SaveHealth::ok());
    EXPECT_EQ(ReadBytes(file),
              R"({"city":{"bests":[{"score":90}]},)"
              R"("tower":{"bests":[{"date":"2026-12-24","score":250},{"score":150}]}})");
}

TEST_F(LeaderboardFile, DamagedFileIsKeptAsideNotOverwritten) {
    TempDir dir;
    const std::string file = dir.File("leaderboards.json");
    const std::string deep =
        "{\"tower\":" + std::string(70000, '[') + std::string(70000, ']') + "}";
    for (const std::string& damaged :
         {std::string("{\"tower\": 15"), std::string("[1, 2]"), deep}) {
        SCOPED_TRACE(damaged.substr(0, 20));
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove(e.path());
        WriteBytes(file, damaged);
        LogCapture cap;
        auto games = SignedIn(file);
        EXPECT_EQ(cap.Count(LogLevel::Error, "is damaged"), 1);
        EXPECT_EQ(games->Best("tower"), 0);
        games->ReportScore("tower", 40, nullptr);
        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("leaderboards.json.corrupt-"))
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        EXPECT_EQ(ReadBytes(file), R"({"tower":{"bests":[{"date":"2026-12-24","score":40}]}})");
    }
}

TEST_F(LeaderboardFile, ScoresThatAreNoWholeNumbersOf64BitsAreSkipped) {
    std::map<std::string, LocalGamesService::Entries> boards;
    LogCapture cap;
    ASSERT_TRUE(LocalGamesService::ParseFile(
        R"({"a": 9223372036854775807, "b": 9223372036854775808, "c": 1.5, "d": "7", "e": -3,
            "f": {"bests": [{"score": 1.5}, {"score": 9223372036854775808}, {"date": "x"}, 4]},
            "g": {"bests": [{"score": 2.5}, {"score": 7}]}})",
        "lb.json", boards, nullptr));
    using Entries = LocalGamesService::Entries;
    EXPECT_EQ(boards,
              (std::map<std::string, Entries>{
                  {"a", {{9223372036854775807, ""}}}, {"e", {{-3, ""}}}, {"g", {{7, ""}}}}));
    EXPECT_EQ(cap.Count(LogLevel::Warning, "lb.json: the score of"), 4);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "lb.json: a best of"), 5);
}

TEST_F(LeaderboardFile, BestsAreKeptHighestFirstWithTheirDays) {
    // As read: sorted, each score once, a day of another form dropped, no more than are kept.
    std::map<std::string, LocalGamesService::Entries> boards;
    ASSERT_TRUE(LocalGamesService::ParseFile(
        R"({"t": {"bests": [{"score": 10, "date": "2026-01-02"}, {"score": 30, "date": "2026-13-01"},
                            {"score": 20, "date": 5}, {"score": 30, "date": "2026-03-04"},
                            {"score": 5}, {"score": 1}, {"score": 2}, {"score": 3}],
                  "unknown": true}})",
        "lb.json", boards, nullptr));
    EXPECT_EQ(boards["t"], (LocalGamesService::Entries{
                               {30, ""}, {20, ""}, {10, "2026-01-02"}, {5, ""}, {3, ""}}));

    // As reported: a new best goes first with its day, a lower or equal score changes nothing,
    // the oldest best goes when more are reached than are kept.
    TempDir dir;
    const std::string file = dir.File("leaderboards.json");
    {
        auto games = SignedIn(file);
        for (int64_t score : {100, 90, 100, 150, 200, 250, 300, 350})
            games->ReportScore("t", score, nullptr);
        const auto view = games->View("t");
        EXPECT_EQ(view.leaderboardId, "t");
        ASSERT_EQ(view.entries.size(), LocalGamesService::kKeptBests);
        EXPECT_EQ(view.entries.front(), (engine::LeaderboardView::Entry{350, "2026-12-24"}));
        EXPECT_EQ(view.entries.back().score, 150);
        EXPECT_TRUE(games->View("none").entries.empty());
    }
    LocalGamesService again(file);
    EXPECT_EQ(again.View("t").entries.size(), LocalGamesService::kKeptBests) << "kept in the file";
    EXPECT_EQ(again.Best("t"), 350);
}

TEST(AtomicFileTest, ReplacesWholeOrLeavesTheFile) {
    TempDir dir;
    const std::string file = dir.File("f.json");
    ASSERT_TRUE(engine::AtomicFile::Write(file, "first"));
    ASSERT_TRUE(engine::AtomicFile::Write(file, "second"));
    EXPECT_EQ(ReadBytes(file), "second");
    engine::AtomicFile::Failure failure;
    EXPECT_FALSE(engine::AtomicFile::Write(dir.File("missing/f.json"), "x", &failure));
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_NE(failure.message.find("missing/f.json.tmp"), std::string::npos) << failure.message;
}

}  // namespace
