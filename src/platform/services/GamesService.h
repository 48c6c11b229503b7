#pragma once
// The online games service (sign-in and leaderboards) behind an interface. The local stand-in
// signs in unless configured to fail and keeps each leaderboard's best scores, with the day each
// was reached, in a JSON file in the data folder; its leaderboard screen is drawn by the game (its
// presenter), which gets the leaderboard's data from it. Results arrive later on the main thread
// (Application::Post).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a leaderboard screen shows of one leaderboard: the player's own entries on it.
struct LeaderboardView {
    struct Entry {
        int64_t score = 0;
        // The local day the score was reached, "YYYY-MM-DD"; empty when it is not known.
        std::string date;
        bool operator==(const Entry&) const = default;
    };
    std::string leaderboardId;
    // The player's best first, then the earlier bests it beat, each lower than the one before;
    // empty when nothing was reported to this leaderboard yet.
    std::vector<Entry> entries;
};

class GamesService {
  public:
    virtual ~GamesService() = default;
    // Default client configuration, platform initialised and made active.
    virtual void Initialize() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score,
                             std::function<void(bool)> done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;

    // The process-wide service (a LocalGamesService unless replaced).
    static GamesService& Get();
    static void Set(std::unique_ptr<GamesService> service);
};

// The leaderboard file is replaced whole (AtomicFile): a failed save (a full disk, a read-only
// folder) keeps the old file, reports to SaveHealth and is retried from there; a damaged file is
// kept aside (`<file>.corrupt-<stamp>`) instead of being overwritten by the next save.
class LocalGamesService : public GamesService {
  public:
    struct Report {
        std::string leaderboardId;
        int64_t score;
    };

    // `file` empty: scores kept in memory only.
    explicit LocalGamesService(std::string file = {});
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    using Entries = std::vector<LeaderboardView::Entry>;
    // How many bests a leaderboard keeps: the best and the earlier ones it beat.
    static constexpr size_t kKeptBests = 5;

    // The bests per leaderboard from the file's text:
    //   {"<id>": {"bests": [{"score": <score>, "date": "YYYY-MM-DD"}, ...]}, ...}
    // or, as files of earlier versions hold it, {"<id>": <score>} (no date). False with the
    // reason in `error` when the text is not one object. A score that is no whole number a
    // 64-bit score holds and a leaderboard with no such score are skipped with a warning naming
    // `file`; a date of another form is dropped. Bests come out highest first, at most
    // kKeptBests of them.
    static bool ParseFile(std::string_view text, const std::string& file,
                          std::map<std::string, Entries>& boards, std::string* error);

    void SetSignInSucceeds(bool succeeds) { signInSucceeds_ = succeeds; }
    // The day a report is dated with ("YYYY-MM-DD"); the local calendar day unless replaced.
    void SetToday(std::function<std::string()> today) { today_ = std::move(today); }
    void Initialize() override { initialized_ = true; }
    bool initialized() const { return initialized_; }
    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(std::function<void(bool success)> done) override;
    void ReportScore(const std::string& leaderboardId, int64_t score,
                     std::function<void(bool)> done) override;
    // Hands the leaderboard's view to the presenter; without one it is only logged.
    void ShowLeaderboard(const std::string& leaderboardId) override;

    // Draws a leaderboard screen (the game installs it; the service holds no screens).
    using Presenter = std::function<void(const LeaderboardView& view)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    LeaderboardView View(const std::string& leaderboardId) const;

    int authenticateCalls() const { return authenticateCalls_; }
    const std::vector<Report>& reports() const { return reports_; }
    // Best score per leaderboard.
    int64_t Best(const std::string& leaderboardId) const;

  private:
    void LoadFile();
    // True when the file holds every best score (or there is no file).
    bool SaveFile();

    std::string file_;
    bool saveFailing_ = false;
    bool signInSucceeds_ = true;
    bool initialized_ = false;
    bool authenticated_ = false;
    int authenticateCalls_ = 0;
    std::vector<Report> reports_;
    Presenter presenter_;
    std::function<std::string()> today_;
    std::map<std::string, Entries> boards_;
};

}  // namespace engine
