#include "platform/services/GamesService.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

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
}

int64_t LocalGamesService::Best(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    return it == best_.end() ? 0 : it->second;
}

void LocalGamesService::LoadFile() {
    if (file_.empty())
        return;
    std::ifstream in(file_);
    if (!in)
        return;
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("Leaderboard file {} is unreadable; starting with empty leaderboards", file_);
        return;
    }
    for (auto& [id, value] : doc.items())
        if (value.is_number_integer())
            best_[id] = value.get<int64_t>();
}

void LocalGamesService::SaveFile() const {
    if (file_.empty())
        return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [id, score] : best_)
        doc[id] = score;
    // Write a sibling file and rename it over the old one, so a crash never leaves half a file.
    std::string tmp = file_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            Log::Error("Cannot write leaderboard file {}", tmp);
            return;
        }
        out << doc.dump();
    }
    if (std::rename(tmp.c_str(), file_.c_str()) != 0)
        Log::Error("Cannot replace leaderboard file {}", file_);
}

}  // namespace engine
