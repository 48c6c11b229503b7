// The local stand-ins of the outside services: analytics events reach the log and a file of
// JSON lines, the web opener opens only web addresses, and the rewarded video answers once, on
// a later frame, as readiness and the fixed outcome say.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/WebOpener.h"
#include "platform/storage/TempDir.h"

namespace engine {
namespace {

TEST(LocalAnalytics, EachEventIsALogLineAndAnAppendedJsonLine) {
    // The log capture is made before the service, so nothing the service logs can be missed.
    TempDir dir;
    LogCapture log;
    LocalAnalytics analytics(dir.File("analytics.log"));
    analytics.CustomEvent("gameOvers", {{"GameOver", "Planet Tower: Score =42"}});
    // The byte \xff can't occur in valid UTF-8, and nlohmann's default dump throws on such text,
    // so this event needs the replacing path. The quotation mark needs escaping, or the line would
    // not parse again below.
    analytics.CustomEvent("gameOvers", {{"GameOver", "quote \" and \xff byte"}, {"b", "2"}});
    // The text stops before ": Score =42", so a part of the log line is enough to match. The
    // second event has the same name but other text, which keeps the count at one.
    EXPECT_EQ(log.Count(LogLevel::Info, "Analytics event gameOvers: GameOver = Planet Tower"), 1);

    std::ifstream in(dir.File("analytics.log"));
    std::vector<nlohmann::json> lines;
    // The parser throws on malformed text, so an event spread over two lines, or two events on one
    // line, fails the test here.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // This must stop the test on a wrong count, because both elements are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "gameOvers");
    EXPECT_EQ(lines[0]["params"]["GameOver"], "Planet Tower: Score =42");
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[1]["params"]["b"], "2");  // a bad byte is replaced, the line still reads
    EXPECT_EQ(analytics.events().size(), 2u);
}

TEST(LocalAnalytics, AFileThatCannotBeWrittenIsReportedOnce) {
    TempDir dir;
    LogCapture log;
    // The folder in this path is not created by the test, so the file cannot be opened for
    // appending.
    LocalAnalytics analytics(dir.File("missing-folder/analytics.log"));
    analytics.CustomEvent("a", {});
    analytics.CustomEvent("b", {});
    // Two events meet the same failure but give one error, and the second event still gets its own
    // log line.
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot append analytics events"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Analytics event b"), 1);
}

TEST(WebOpener, OpensOnlyPlainWebAddresses) {
    // Three of these fifteen addresses are accepted. A new accepted case must also raise the count
    // checked after the loop.
    const std::pair<const char*, bool> cases[] = {
        {"https://cubewell.example/store", true},
        {"HTTP://example.com:8080/a?b=c#d", true},
        {"https://example.com", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://-bad.example", false},
        {"https://example.com:99999999/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"https://example.com\n/next", false},
        {"https://exa mple.com", false},
        {"https://example.com@evil", false},
        {"", false},
    };
    LocalWebOpener opener;
    for (auto [url, ok] : cases) {
        EXPECT_EQ(WebOpener::IsWebAddress(url), ok) << url;
        // The opener has to agree with the static check on every case, and it is shared by all of
        // them so that its list adds up.
        EXPECT_EQ(opener.Open(url), ok) << url;
    }
    EXPECT_EQ(opener.opened().size(), 3u);
}

class LocalRewardedVideoTest : public ::testing::Test {
  protected:
    // Asks for one viewing and runs frames until it is answered.
    std::vector<ShowResult> ShowOnce() {
        // The callback holds a reference to this local list, so the answer has to arrive within
        // the frames run below.
        std::vector<ShowResult> results;
        video.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty());  // never in the same call
        // Frames left over after the answer give a second one the chance to turn up, which the
        // callers' comparison of the whole list would catch.
        for (int i = 0; i < 5; ++i)
            app.RunFrame();
        return results;
    }
    // Declared before the video service, so the application is built first and destroyed last.
    Application app;
    LocalRewardedVideo video;
};

TEST_F(LocalRewardedVideoTest, ReadyOnceInitialisedAndAnsweredOnceAsTheOutcomeSays) {
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Failed});  // nothing to show yet
    video.Initialize("game", false);
    EXPECT_TRUE(video.IsReady("rewardedVideo"));
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Finished});
    video.SetOutcome(LocalRewardedVideo::Outcome::Skip);
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Skipped});
    video.SetOutcome(LocalRewardedVideo::Outcome::Fail);
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Failed});
    // Finish is put back so that the failure below can only come from the service not being ready.
    video.SetOutcome(LocalRewardedVideo::Outcome::Finish);
    video.SetReady(false);
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(LocalRewardedVideoTest, APresenterDecidesWithTheForcedOutcome) {
    video.Initialize("game", false);
    video.SetOutcome(LocalRewardedVideo::Outcome::Skip);
    std::vector<LocalRewardedVideo::Outcome> asked;
    // The presenter answers as soon as it is asked, yet ShowOnce still demands an empty list right
    // after Show. The answer must therefore reach the caller on a later frame here too.
    video.SetPresenter([&](LocalRewardedVideo::Outcome forced, RewardedVideo::Done done) {
        asked.push_back(forced);
        done(ShowResult::Skipped);
    });
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_EQ(asked, std::vector<LocalRewardedVideo::Outcome>{LocalRewardedVideo::Outcome::Skip});
    video.SetOutcome(LocalRewardedVideo::Outcome::Fail);  // fails without a screen
    EXPECT_EQ(ShowOnce(), std::vector<ShowResult>{ShowResult::Failed});
    // Still one entry: the forced failure was answered without asking the presenter.
    EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
}  // namespace engine
