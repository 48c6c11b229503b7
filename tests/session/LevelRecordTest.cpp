// The best score of a level: kept when none is stored yet or when it is beaten, and reported to
// the level's leaderboard whenever it is stored.

#include "session/LevelRecord.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/AuthoredData.h"
#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/services/GamesService.h"
#include "platform/storage/Prefs.h"

namespace game {
namespace {

TEST(LevelRecordTest, KeepsAndReportsOnlyAFirstOrABeatenRecord) {
    ASSERT_TRUE(AuthoredData::EnsureLoaded());  // the planets name their leaderboards
    auto service = std::make_unique<engine::LocalGamesService>();
    engine::LocalGamesService* games = service.get();
    engine::GamesService::Set(std::move(service));
    engine::Application app;  // delivers the sign-in answer
    games->Authenticate({});
    app.RunFrame();
    ASSERT_TRUE(games->IsAuthenticated());

    struct Case {
        std::optional<int> stored;
        float score;
        bool beaten;
        int record;
        bool reported;
    };
    const Case cases[] = {
        {std::nullopt, 150.0f, false, 150, true},  // the first game sets it without beating one
        {150, 150.9f, false, 150, false},          // equal integer parts: no new record
        {150, 42.0f, false, 150, false},
        {150, 250.0f, true, 250, true},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetStore(nullptr);
        if (c.stored)
            engine::Prefs::SetInt(PrefKeys::RecordKey("Tower"), *c.stored);
        const size_t before = games->reports().size();
        LevelRecord record("Tower");
        EXPECT_EQ(record.Keep(c.score), c.beaten) << c.score;
        EXPECT_TRUE(record.Exists());
        EXPECT_EQ(record.Stored(), c.record) << c.score;
        ASSERT_EQ(games->reports().size() - before, c.reported ? 1u : 0u) << c.score;
        if (c.reported) {
            EXPECT_EQ(games->reports().back().leaderboardId, "leaderboard_tower");
            EXPECT_EQ(games->reports().back().score, c.record);
        }
    }
    engine::GamesService::Set(std::make_unique<engine::LocalGamesService>());
}

}  // namespace
}  // namespace game
