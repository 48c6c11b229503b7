/*
 * Writes a run's replay while the run plays, one line of JSON at a time. Open puts down the
 * header; after that each Poll gathers the sources' events, compares the readings the wrapped
 * clock left in dt_ and now_ with what the previous frame predicts, and writes only the
 * difference. The clock therefore has to be read before Poll, and Poll has to come before the
 * frame's commands and results, which are stamped with its frame number. A negative fd_ means
 * nothing is being recorded. The descriptor, path and frame are mirrored in globals, from which
 * the signal handler can end the file.
 */
#include "platform/device/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"

namespace engine {
namespace {

// What the fatal-signal handler needs, kept where it can read it without allocating or
// locking: the open replay's descriptor, its path and the frame in progress.
std::atomic<int> g_crashFd{-1};
std::atomic<long> g_crashFrame{0};
char g_crashPath[4096];

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The dispositions that stood before ours, slot for slot with kFatalSignals; the handler puts back
// the one of the signal it got.
struct sigaction g_previous[std::size(kFatalSignals)];
bool g_handlerInstalled = false;
#ifndef CUBEWELL_BROWSER
// A stack of its own, so that a crash by stack overflow still gets its replay ended.
alignas(16) char g_signalStack[64 * 1024];
#endif

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "a fatal signal";
    }
}

// Only async-signal-safe calls from here on.
void SafeWrite(int fd, const char* text, size_t n) {
    // A write may take only part of the text, so the rest is tried again. Any failure but an
    // interruption gives up silently, since a handler has nobody to report to.
    while (n > 0) {
        ssize_t w = ::write(fd, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

void SafeWrite(int fd, const char* text) {
    SafeWrite(fd, text, std::strlen(text));
}

// Digits come out lowest first and are then reversed: 120 is gathered as 0, 2, 1 and written as
// 120. A zero still yields one digit, and a negative value is written as 0.
void SafeWriteNumber(int fd, long value) {
    char digits[24];
    int n = 0;
    unsigned long v = value < 0 ? 0ul : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 23);
    char out[24];
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    SafeWrite(fd, out, static_cast<size_t>(n));
}

extern "C" void OnFatalSignal(int sig) {
    const int saved = errno;
    const long frame = g_crashFrame.load();
    const char* name = SignalName(sig);
    // Taking the descriptor out in one atomic step means the end line is written once, even if a
    // second signal comes in meanwhile. A SIGSEGV in frame 120 leaves
    // {"end":120,"crash":"SIGSEGV"}.
    const int fd = g_crashFd.exchange(-1);
    if (fd >= 0) {
        SafeWrite(fd, "{\"end\":");
        SafeWriteNumber(fd, frame);
        SafeWrite(fd, ",\"crash\":\"");
        SafeWrite(fd, name);
        SafeWrite(fd, "\"}\n");
        ::fsync(fd);
    }
    SafeWrite(STDERR_FILENO, "cubewell: ");
    SafeWrite(STDERR_FILENO, name);
    SafeWrite(STDERR_FILENO, " in frame ");
    SafeWriteNumber(STDERR_FILENO, frame);
    if (fd >= 0) {
        SafeWrite(STDERR_FILENO, "; the replay of this run is ");
        SafeWrite(STDERR_FILENO, g_crashPath);
        SafeWrite(STDERR_FILENO, " (play it back with --replay)\n");
    } else {
        SafeWrite(STDERR_FILENO, "; no replay of this run is being kept\n");
    }
    // The signal's earlier disposition (the default: end the process, maybe with a core file),
    // raised again so the process ends the way it would have.
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == sig)
            sigaction(sig, &g_previous[i], nullptr);
    errno = saved;
    // The signal is blocked while its own handler runs, so this one is delivered when the handler
    // returns, and by then the earlier disposition is in force.
    raise(sig);
}

}  // namespace

// The app's clock, read through: each reading is kept for the frame's line.
class ReplayRecorder::RecordingClock : public FrameClock {
  public:
    // Keeps a reference to the recorder, which must outlive the clock.
    RecordingClock(ReplayRecorder& recorder, std::unique_ptr<FrameClock> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    float NextDelta() override { return recorder_.dt_ = inner_->NextDelta(); }
    double Now() override { return recorder_.now_ = inner_->Now(); }

  private:
    ReplayRecorder& recorder_;
    std::unique_ptr<FrameClock> inner_;
};

ReplayRecorder::~ReplayRecorder() {
    Close();
}

// Ends a recording still in progress before starting the new one. After a failure the recorder is
// left not recording, and a file that was already created is removed.
bool ReplayRecorder::Open(const std::string& path, const ReplayHeader& header, std::string* error) {
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = fmt::format("cannot write the replay {}: {}", path, std::strerror(errno));
        return false;
    }
    fd_ = fd;
    path_ = path;
    frame_ = 0;
    // The prediction starts from the header: a first frame with the header's delta, a time equal
    // to that delta and no events needs no line.
    lastDt_ = dt_ = header.dt;
    lastNow_ = now_ = 0.0;
    const std::string headerLine = ReplayFile::HeaderLine(header);
    if (headerLine.size() > ReplayFile::kMaxHeaderBytes) {
        Close();
        ::unlink(path.c_str());
        if (error)
            *error = fmt::format(
                "cannot write the replay {}: the preferences it starts from are {} MB, more than "
                "a replay holds",
                path, headerLine.size() >> 20);
        return false;
    }
    Write(headerLine);
    // Write closes the file when it fails, so the descriptor tells whether the header got through.
    if (fd_ < 0) {
        // Without its header the file is no replay at all.
        ::unlink(path.c_str());
        if (error)
            *error = fmt::format("cannot write the replay {}: the header did not fit", path);
        return false;
    }
    // Published for the crash handler: the path first, then the descriptor that says it is set.
    const size_t n = std::min(path.size(), sizeof g_crashPath - 1);
    // A path too long for the buffer is cut to 4095 bytes. The copy is only printed, so the
    // recording itself is not affected.
    std::memcpy(g_crashPath, path.data(), n);
    g_crashPath[n] = '\0';
    // Reset before the descriptor is published, so a crash ahead of the first Poll is not given
    // the last frame of an earlier recording.
    g_crashFrame = 0;
    g_crashFd = fd_;
    return true;
}

std::unique_ptr<FrameClock> ReplayRecorder::WrapClock(std::unique_ptr<FrameClock> inner) {
    return std::make_unique<RecordingClock>(*this, std::move(inner));
}

void ReplayRecorder::Poll(long frame, std::vector<InputEvent>& out) {
    // The caller's list may already hold events; only those added from here on belong to the line.
    const size_t first = out.size();
    for (InputSource* source : sources_)
        source->Poll(frame, out);
    frame_ = frame;
    // Kept up even when nothing is recorded, because the handler names the frame on stderr either
    // way.
    g_crashFrame = frame;
    if (fd_ < 0)
        return;
    // A replay holds no more than a reader takes: past its last frame it ends, and the run
    // plays on unrecorded.
    if (frame > ReplayFile::kMaxFrame) {
        Stop(frame - 1, fmt::format("a replay holds at most {} frames", ReplayFile::kMaxFrame));
        return;
    }
    // Only what a reader could not work out from the frame before.
    ReplayFrame line;
    line.frame = frame;
    // The comparisons are exact, as a reader will do the same sum. After time 1.0, a delta of 0.5
    // and a reading of 1.5 write no "t"; a reading of 1.51 is written out.
    const double expectedNow = lastNow_ + static_cast<double>(dt_);
    if (dt_ != lastDt_)
        line.dt = dt_;
    if (now_ != expectedNow)
        line.now = now_;
    line.events.assign(out.begin() + static_cast<long>(first), out.end());
    // Must happen before the early return: a frame without a line still moves the prediction on.
    lastDt_ = dt_;
    lastNow_ = now_;
    if (!line.dt && !line.now && line.events.empty())
        return;
    const std::string text = ReplayFile::FrameLine(line);
    if (text.size() > ReplayFile::kMaxLineBytes) {
        Stop(frame - 1,
             fmt::format("the input of frame {} is more than a replay's line holds", frame));
        return;
    }
    Write(text);
}

// Write may already have closed the file on a failure; the second Close then does nothing.
void ReplayRecorder::Stop(long lastFrame, const std::string& why) {
    Log::Warning("The replay {} ends at frame {}: {}", path_, lastFrame, why);
    Write(ReplayFile::EndLine(lastFrame));
    Close();
}

void ReplayRecorder::RecordCommand(std::string_view name, std::int32_t arg) {
    if (fd_ >= 0)
        Write(ReplayFile::CommandLine(frame_, name, arg));
}

void ReplayRecorder::RecordCheck(std::string_view text) {
    if (fd_ >= 0)
        Write(ReplayFile::CheckLine(frame_, text));
}

void ReplayRecorder::Finish(long frames) {
    if (fd_ < 0)
        return;
    Write(ReplayFile::EndLine(frames));
    // Still open here means the end line was written; otherwise Write has already warned.
    if (fd_ >= 0)
        Log::Info("Replay of this run written to {} ({} frames)", path_, frames);
    Close();
}

void ReplayRecorder::Write(const std::string& line) {
    const char* p = line.data();
    size_t n = line.size();
    while (n > 0) {
        ssize_t w = ::write(fd_, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            Log::Warning("The replay {} stops at frame {}: a write failed ({})", path_, frame_,
                         w < 0 ? std::strerror(errno) : "nothing written");
            Close();
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void ReplayRecorder::Close() {
    if (fd_ < 0)
        return;
    // The crash handler lets go of the descriptor before it is closed.
    int expected = fd_;
    // Withdraws the descriptor only if the global still holds this one, so another recorder's
    // published file stays published.
    g_crashFd.compare_exchange_strong(expected, -1);
    ::close(fd_);
    fd_ = -1;
}

void ReplayRecorder::InstallCrashHandler() {
    if (g_handlerInstalled)
        return;
    // A second installation would save our own handler as the earlier disposition, and the raise
    // in it would then come back to it without end.
    g_handlerInstalled = true;
#ifndef CUBEWELL_BROWSER
    // A page has no signal stack of its own to give (its runtime aborts with a message).
    stack_t stack{};
    stack.ss_sp = g_signalStack;
    stack.ss_size = sizeof g_signalStack;
    sigaltstack(&stack, nullptr);
#endif
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // Without this flag the handler would run on the ordinary stack, which is used up after an
    // overflow.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

std::string ReplayRecorder::NewFileIn(const std::string& dir) {
    return DataPaths::StampedName(dir + "/", ".replay");
}

void ReplayRecorder::Prune(const std::string& dir, std::size_t keep) {
    namespace fs = std::filesystem;
    struct Found {
        fs::file_time_type written;
        fs::path path;
    };
    std::vector<Found> found;
    std::error_code ec;
    // A failed increment ends the listing, while a successful one clears the error left by a file
    // that could not be examined, so that file is merely skipped.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".replay" || !it->is_regular_file(ec))
            continue;
        fs::file_time_type written = it->last_write_time(ec);
        if (!ec)
            found.push_back({written, it->path()});
    }
    if (found.size() <= keep)
        return;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Newest first; files with the same time are ordered by path, so the choice does not
        // depend on the order of the listing.
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    for (size_t i = keep; i < found.size(); ++i) {
        // A file that is already gone gives false without an error and is no reason to warn: with
        // keep 2 and five files found, entries 2 to 4 are removed.
        if (!fs::remove(found[i].path, ec) && ec)
            Log::Warning("An old replay {} cannot be removed: {}", found[i].path.string(),
                         ec.message());
    }
}

}  // namespace engine
