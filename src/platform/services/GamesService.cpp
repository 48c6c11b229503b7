/*
 * Keeps leaderboards locally: the best few scores of each board, held in memory and, when a file
 * name is given, in a JSON file. The file is read at construction; after that memory leads, and
 * each new best rewrites the whole file. A damaged file is moved aside and the boards start empty,
 * while a failed save leaves a retry with SaveHealth. Callbacks for sign-in and reports go through
 * Application::Post, and a score is taken only while signed in.
 */
#include "platform/services/GamesService.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/ReadableFile.h"
#include "platform/storage/SaveHealth.h"
#include "platform/text/Json.h"

namespace engine {
namespace {
std::unique_ptr<GamesService>& Instance() {
    static std::unique_ptr<GamesService> service;
    return service;
}

std::string LocalDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// "YYYY-MM-DD" with a month and a day that can be.
bool IsDay(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    // Digits are checked before std::stoi sees them, so it cannot throw below.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9')
            return false;
    const int month = std::stoi(date.substr(5, 2));
    const int day = std::stoi(date.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Scores are 64-bit; a larger number would wrap, a fraction is no score.
bool IsScore(const nlohmann::json& value) {
    // The parser holds whole numbers without a minus sign as unsigned: 9223372036854775808, one
    // above the limit, is refused here, and so is 3.0, which is held as a float.
    return value.is_number_integer() &&
           !(value.is_number_unsigned() &&
             value.get<std::uint64_t>() >
                 static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max()));
}

std::string Shown(const nlohmann::json& value) {
    // Bytes that are not valid UTF-8 are replaced, because the default handler would throw while a
    // warning is being put together.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each test starts signed out with no score reported; the end of the program frees the service.
const GlobalState kService(
    GlobalScope::Process, [] { Instance().reset(); }, [] { Instance().reset(); });
}  // namespace

GamesService& GamesService::Get() {
    auto& service = Instance();
    if (!service)
        service = std::make_unique<LocalGamesService>();
    return *service;
}

// A null service is ignored and the current one stays. Replacing it destroys the old object, so
// references from an earlier Get end there.
void GamesService::Set(std::unique_ptr<GamesService> service) {
    if (service)
        Instance() = std::move(service);
}

LocalGamesService::LocalGamesService(std::string file) : file_(std::move(file)) {
    LoadFile();
}

void LocalGamesService::Authenticate(std::function<void(bool)> done) {
    ++authenticateCalls_;
    // The outcome is fixed at the call, but `authenticated_` takes it over when the posted task
    // runs, so a first sign-in does not count before then. The task holds `this`, so the service
    // has to outlive it.
    bool ok = signInSucceeds_;
    Application::Post([this, ok, done = std::move(done)] {
        authenticated_ = ok;
        if (done)
            done(ok);
    });
}

void LocalGamesService::ReportScore(const std::string& leaderboardId, int64_t score,
                                    std::function<void(bool)> done) {
    if (!authenticated_) {
        if (done)
            Application::Post([done] { done(false); });
        return;
    }
    reports_.push_back({leaderboardId, score});
    // A service keeps the best: a score that does not beat it changes nothing.
    Entries& bests = boards_[leaderboardId];
    // The front is the highest, so adding there keeps the list in order and free of repeats: with
    // 50 and 30 kept, 40 changes nothing and 60 gives 60, 50, 30.
    if (bests.empty() || score > bests.front().score) {
        bests.insert(bests.begin(), {score, today_ ? today_() : LocalDay()});
        if (bests.size() > kKeptBests)
            bests.resize(kKeptBests);
        SaveFile();
    }
    // True means the score was accepted, not that it reached the disk; a failed write is dealt
    // with in SaveFile.
    if (done)
        Application::Post([done] { done(true); });
}

void LocalGamesService::ShowLeaderboard(const std::string& leaderboardId) {
    Log::Info("Leaderboard {}: best {}", leaderboardId, Best(leaderboardId));
    if (presenter_)
        presenter_(View(leaderboardId));
}

LeaderboardView LocalGamesService::View(const std::string& leaderboardId) const {
    LeaderboardView view;
    view.leaderboardId = leaderboardId;
    if (auto it = boards_.find(leaderboardId); it != boards_.end())
        view.entries = it->second;
    return view;
}

int64_t LocalGamesService::Best(const std::string& leaderboardId) const {
    auto it = boards_.find(leaderboardId);
    return it == boards_.end() || it->second.empty() ? 0 : it->second.front().score;
}

// Returns false only when the text as a whole is unusable; a bad entry costs a warning and is
// skipped. A board may be a bare number, as in {"a": 120}, or an object with a list, as in {"a":
// {"bests": [{"score": 120}]}}.
bool LocalGamesService::ParseFile(std::string_view text, const std::string& file,
                                  std::map<std::string, Entries>& boards, std::string* error) {
    std::string why;
    std::optional<nlohmann::json> doc = ParseJsonAs<nlohmann::json>(text, &why);
    if (!doc || !doc->is_object()) {
        if (error)
            *error = doc ? "it does not hold one JSON object" : "it is not valid JSON: " + why;
        return false;
    }
    for (auto& [id, value] : doc->items()) {
        Entries bests;
        if (IsScore(value)) {
            bests.push_back({value.get<int64_t>(), {}});  // a file of an earlier version
        } else if (value.is_object() && value.contains("bests") && value["bests"].is_array()) {
            for (const nlohmann::json& entry : value["bests"]) {
                if (!entry.is_object() || !entry.contains("score") || !IsScore(entry["score"])) {
                    Log::Warning(
                        "Leaderboard file {}: a best of \"{}\" is {}, not a whole score of 64 "
                        "bits; skipped",
                        file, id, Shown(entry));
                    continue;
                }
                LeaderboardView::Entry e{entry["score"].get<int64_t>(), {}};
                // A bad date loses only itself; the score stays, without a date.
                if (entry.contains("date") && entry["date"].is_string() &&
                    IsDay(entry["date"].get<std::string>()))
                    e.date = entry["date"].get<std::string>();
                bests.push_back(std::move(e));
            }
        }
        if (bests.empty()) {
            Log::Warning(
                "Leaderboard file {}: the score of \"{}\" is {}, not a whole number of 64 bits; "
                "skipped",
                file, id, Shown(value));
            continue;
        }
        // Highest first, each score once, as many as are kept.
        std::stable_sort(bests.begin(), bests.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
        // std::unique drops neighbours only, so it needs the sort before it: 30, 50, 50, 40 ends
        // as 50, 40, 30. The sort is stable, so of two equal scores the one listed first keeps its
        // date.
        bests.erase(std::unique(bests.begin(), bests.end(),
                                [](const auto& a, const auto& b) { return a.score == b.score; }),
                    bests.end());
        if (bests.size() > kKeptBests)
            bests.resize(kKeptBests);
        boards[id] = std::move(bests);
    }
    return true;
}

LocalGamesService::~LocalGamesService() {
    // A retry left with SaveHealth holds `this` and must not run once the object is gone, so the
    // file is reported as settled here.
    SaveHealth::Saved(file_);
}

void LocalGamesService::LoadFile() {
    if (file_.empty())
        return;
    std::string text, error;
    bool missing = false;
    if (ReadableFile::ReadAll(file_, FileKind::Leaderboards, text, &error, &missing)) {
        if (ParseFile(text, file_, boards_, &error))
            return;
    } else if (missing) {
        return;  // no game has been reported yet
    }
    // A file refused unread (not a regular one, or too large) goes aside like a damaged one.
    boards_.clear();
    // The next save must not destroy what may still be recovered by hand.
    const std::string aside = DataPaths::AsideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        Log::Error(
            "Leaderboard file {} is damaged ({}) and cannot be moved aside ({}); starting "
            "with empty leaderboards",
            file_, error, ec.message());
    else
        Log::Error(
            "Leaderboard file {} is damaged ({}); moved it aside to {} and started with "
            "empty leaderboards",
            file_, error, aside);
}

// Writes every board each time, so the retry below can simply run this again and saves what is in
// memory by then. Without a file name there is nothing to write, and that counts as success.
bool LocalGamesService::SaveFile() {
    if (file_.empty())
        return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [id, bests] : boards_) {
        nlohmann::json list = nlohmann::json::array();
        for (const LeaderboardView::Entry& e : bests) {
            nlohmann::json entry = {{"score", e.score}};
            if (!e.date.empty())
                entry["date"] = e.date;
            list.push_back(std::move(entry));
        }
        doc[id] = {{"bests", std::move(list)}};
    }
    AtomicFile::Failure failure;
    if (!AtomicFile::Write(file_, doc.dump(), &failure)) {
        if (!saveFailing_)
            Log::Error("Cannot save the leaderboards in {}: {}; the old file is kept", file_,
                       failure.message);
        saveFailing_ = true;
        SaveFault fault = SaveFaultOfErrno(failure.error);
        // An error code that maps to no fault is still a failed save, so it is passed on as
        // Unavailable.
        SaveHealth::Failed(file_, fault == SaveFault::None ? SaveFault::Unavailable : fault,
                           failure.message, [this] { SaveFile(); });
        return false;
    }
    if (saveFailing_)
        Log::Info("The leaderboards are saved again in {}", file_);
    saveFailing_ = false;
    SaveHealth::Saved(file_);
    return true;
}

}  // namespace engine
