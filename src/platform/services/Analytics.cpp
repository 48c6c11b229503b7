/*
 * Records each event in up to three places: a list in memory, the log and, when a file was named,
 * one JSON line appended to it. Get hands out one shared service, building a local one without a
 * file on first use. Set destroys the service it replaces, so a reference taken from an earlier
 * Get must not be used after it.
 */
#include "platform/services/Analytics.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

std::unique_ptr<Analytics>& Instance() {
    static std::unique_ptr<Analytics> service;
    return service;
}

// Each test starts with the local stand-in as it was made; the end of the program frees it.
const GlobalState kAnalytics(
    GlobalScope::Process, [] { Instance().reset(); }, [] { Instance().reset(); });

std::string LocalTimeText() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

Analytics& Analytics::Get() {
    auto& service = Instance();
    if (!service)
        service = std::make_unique<LocalAnalytics>();
    return *service;
}

void Analytics::Set(std::unique_ptr<Analytics> service) {
    // A null pointer is ignored and the current service stays.
    if (service)
        Instance() = std::move(service);
}

LocalAnalytics::LocalAnalytics(std::string file) : file_(std::move(file)) {}

std::string LocalAnalytics::JsonLine(const std::string& name, const Params& params,
                                     const std::string& localTime) {
    // Starting from an object makes an event without parameters write {} rather than null. The
    // ordered type keeps the caller's order; a repeated name keeps its first place but takes the
    // last value.
    nlohmann::ordered_json params_json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        params_json[key] = value;
    nlohmann::ordered_json line;
    line["event"] = name;
    line["time"] = localTime;
    line["params"] = std::move(params_json);
    // Texts from the game may hold anything; invalid UTF-8 is replaced rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::CustomEvent(const std::string& name, const Params& params) {
    events_.push_back({name, params});
    std::string shown;
    // Parameters a=1 and b=2 are shown as "a = 1, b = 2".
    for (const auto& [key, value] : params)
        shown += (shown.empty() ? "" : ", ") + key + " = " + value;
    Log::Info("Analytics event {}: {}", name, shown);
    if (file_.empty())
        return;
    std::ofstream out(file_, std::ios::app);
    if (out)
        out << JsonLine(name, params, LocalTimeText()) << '\n';
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing. The flush brings out errors, such as a full disk, that buffering would hide until
    // the stream closes.
    if (!out || !out.flush()) {
        // The flag only silences repeats; later events still try the file.
        if (!writeFailed_)
            Log::Error("Cannot append analytics events to {}; they go to the log only", file_);
        writeFailed_ = true;
    }
}

}  // namespace engine
