#pragma once
// Writes the replay of a run as it plays (see ReplayFile for the format). The recorder stands
// between the Application and the run's real clock and input devices: it is the app's input
// source, polling the devices it was given, and wraps the app's clock, so it sees every delta
// and every event in the order the frame loop used them. A program player adds the commands it
// issues, and the game the results it reports.
//
// Each line goes to the file with one write as soon as it is known - a frame's line when its
// input is read - so the file on disk always holds the run up to the frame in progress: after a
// crash, a kill or a power cut it plays back up to there. A failed write (a full disk) ends the
// recording with a warning; the game plays on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Input.h"
#include "platform/device/ReplayFile.h"
#include "platform/engine/Application.h"

namespace engine {

class ReplayRecorder : public InputSource {
  public:
    ReplayRecorder() = default;
    // Closes the file without its end line (it reads as a run that was cut off).
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates (or empties) `path` and writes the header. False with the reason in `error`.
    bool Open(const std::string& path, const ReplayHeader& header, std::string* error);
    bool recording() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // A device whose events are recorded; sources are polled in the order they were added.
    void AddSource(InputSource* source) { sources_.push_back(source); }
    // The clock for the Application: `inner`'s deltas and times, each one recorded.
    std::unique_ptr<FrameClock> WrapClock(std::unique_ptr<FrameClock> inner);

    // Polls the sources and writes the frame's line (when it has anything to say).
    void Poll(long frame, std::vector<InputEvent>& out) override;
    // A command a program player issued in the current frame.
    void RecordCommand(std::string_view name, std::int32_t arg);
    // A result the run reported in the current frame, which a replay must report alike.
    void RecordCheck(std::string_view text);
    // Writes the end line (the number of frames run) and closes the file.
    void Finish(long frames);

    // For development builds: a fatal signal (a crash, a failed assertion, an abort) ends the
    // replay being recorded with the frame it came in and which signal it was, and prints the
    // replay's path to stderr; then the signal takes its course as before.
    static void InstallCrashHandler();

    // A new file name for this run's replay in `dir` (local date and time, made unique).
    static std::string NewFileIn(const std::string& dir);
    // Removes the oldest replays ("*.replay", by last write) in `dir` beyond the newest `keep`.
    static void Prune(const std::string& dir, std::size_t keep);

  private:
    class RecordingClock;

    void Write(const std::string& line);
    // Ends the file after `lastFrame` (a run longer than a replay holds), saying why.
    void Stop(long lastFrame, const std::string& why);
    void Close();

    int fd_ = -1;
    std::string path_;
    std::vector<InputSource*> sources_;
    long frame_ = 0;
    // The current frame's clock readings, and what a frame without a line would repeat.
    float dt_ = 0.0f;
    double now_ = 0.0;
    float lastDt_ = 0.0f;
    double lastNow_ = 0.0;
};

}  // namespace engine
