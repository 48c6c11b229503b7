#pragma once
// The debug log: one line per message with its level, to stderr, to a file in the
// data folder and to any sinks a test installs.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Opens (appends to) a log file; an empty path closes it.
    static void SetFile(const std::string& path);
    // Messages below this level are not written to stderr (file and sinks get all).
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every message while alive; for tests.
class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Number of messages of that level whose text contains `part`.
    int Count(LogLevel level, std::string_view part) const;
    bool Contains(std::string_view part) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
    int id_;
};

}  // namespace engine
