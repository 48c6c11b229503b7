/*
 * Passes each message to stderr if its level is high enough, then to the log file if one is open,
 * then to the installed sinks. All of these settings sit in one shared state that the static
 * methods read and change. A capture is itself a sink, registered for as long as the object lives.
 */
#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

// Built on the first call, so code that logs while statics are initialised finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Levels compare in declaration order: with Warning set, Info is dropped while Warning and
    // Error pass.
    if (s.stderrEnabled && level >= s.stderrLevel) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
        // Flushed per message, so lines already logged survive a crash.
        std::fflush(s.file);
    }
    // Copy: a sink may remove itself while it runs.
    auto sinks = s.sinks;
    // Sinks run in order of their ids; one removed during this loop still gets the current
    // message.
    for (auto& [id, sink] : sinks)
        sink(level, message);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    if (path.empty())
        return;
    // Only a regular file is written to, and it is opened without blocking: a FIFO in the log's
    // place would otherwise wait for a reader and hang the start.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // The file pointer is already null here, so this warning reaches only stderr and the
        // sinks.
        Log::Warning("The log file {} is not a regular file; the log is not kept there", path);
        return;
    }
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    // Checks the opened descriptor itself, since the path may have changed after the stat above.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        Log::Warning("The log file {} is not a regular file; the log is not kept there", path);
        return;
    }
    if (fd >= 0)
        s.file = ::fdopen(fd, "a");
    if (!s.file) {
        // If fdopen failed, the descriptor is still ours to close.
        if (fd >= 0)
            ::close(fd);
        Log::Warning("Could not open the log file {}", path);
    }
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}
void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up from 1 and are not reused after a removal.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink holds this object's address, so it must go before the entries do.
    Log::RemoveSink(id_);
}

// An empty part matches every message of that level.
int LogCapture::Count(LogLevel level, std::string_view part) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(part) != std::string::npos)
            ++n;
    return n;
}

bool LogCapture::Contains(std::string_view part) const {
    for (const auto& e : entries_)
        if (e.text.find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace engine
