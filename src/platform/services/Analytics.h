#pragma once
// The analytics service: custom events with text parameters. The local stand-in writes one line
// per event to the log and appends one JSON line per event to a file in the data folder
// ({"event": name, "time": local date and time, "params": {name: value, ...}}), so the events
// of a run can be read back; it also keeps them in memory for tests. A file that cannot be
// written is reported once and the events go on to the log.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
  public:
    // Parameters in the order the caller gives them.
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~Analytics() = default;
    virtual void CustomEvent(const std::string& name, const Params& params) = 0;

    // The process-wide service (a LocalAnalytics without a file unless replaced).
    static Analytics& Get();
    static void Set(std::unique_ptr<Analytics> service);
};

class LocalAnalytics : public Analytics {
  public:
    struct Event {
        std::string name;
        Params params;
    };

    // `file` empty: events go to the log and to memory only.
    explicit LocalAnalytics(std::string file = {});

    void CustomEvent(const std::string& name, const Params& params) override;

    const std::vector<Event>& events() const { return events_; }
    const std::string& file() const { return file_; }

    // The JSON line written for an event at `localTime` (no line break).
    static std::string JsonLine(const std::string& name, const Params& params,
                                const std::string& localTime);

  private:
    std::string file_;
    std::vector<Event> events_;
    bool writeFailed_ = false;
};

}  // namespace engine
