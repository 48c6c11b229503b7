#include "platform/services/GamesService.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/SaveHealth.h"
#include "platform/text/Json.h"

namespace engine {
namespace {
std::unique_ptr<GamesService>& Instance() {
    static std::unique_ptr<GamesService> service;
    return service;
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

void GamesService::Set(std::unique_ptr<GamesService> service) {
    if (service)
        Instance() = std::move(service);
}

LocalGamesService::LocalGamesService(std::string file) : file_(std::move(file)) {
    LoadFile();
}

void LocalGamesService::Authenticate(std::function<void(bool)> done) {
    ++authenticateCalls_;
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
    auto it = best_.find(leaderboardId);
    if (it == best_.end() || score > it->second) {
        best_[leaderboardId] = score;
        SaveFile();
    }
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
    if (auto it = best_.find(leaderboardId); it != best_.end())
        view.entries.push_back({it->second});
    return view;
}

int64_t LocalGamesService::Best(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    return it == best_.end() ? 0 : it->second;
}

bool LocalGamesService::ParseFile(std::string_view text, const std::string& file,
                                  std::map<std::string, int64_t>& best, std::string* error) {
    std::string why;
    std::optional<nlohmann::json> doc = ParseJsonAs<nlohmann::json>(text, &why);
    if (!doc || !doc->is_object()) {
        if (error)
            *error = doc ? "it does not hold one JSON object" : "it is not valid JSON: " + why;
        return false;
    }
    for (auto& [id, value] : doc->items()) {
        // Scores are 64-bit; a larger number would wrap, a fraction is no score.
        if (value.is_number_integer() &&
            !(value.is_number_unsigned() &&
              value.get<std::uint64_t>() >
                  static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max()))) {
            best[id] = value.get<int64_t>();
        } else {
            Log::Warning(
                "Leaderboard file {}: the score of \"{}\" is {}, not a whole number of "
                "64 bits; skipped",
                file, id, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
    return true;
}

LocalGamesService::~LocalGamesService() {
    SaveHealth::Saved(file_);
}

void LocalGamesService::LoadFile() {
    if (file_.empty())
        return;
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        Log::Error("Leaderboard file {} cannot be read; starting with empty leaderboards", file_);
        return;
    }
    std::string error;
    if (ParseFile(ss.str(), file_, best_, &error))
        return;
    best_.clear();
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

bool LocalGamesService::SaveFile() {
    if (file_.empty())
        return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [id, score] : best_)
        doc[id] = score;
    AtomicFile::Failure failure;
    if (!AtomicFile::Write(file_, doc.dump(), &failure)) {
        if (!saveFailing_)
            Log::Error("Cannot save the leaderboards in {}: {}; the old file is kept", file_,
                       failure.message);
        saveFailing_ = true;
        SaveFault fault = SaveFaultOfErrno(failure.error);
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
