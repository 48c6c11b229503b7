#pragma once
// A replay: everything that decided a run, so that the run plays back exactly - the same frames,
// the same score, the same saved game, the same pictures. It is a text file of JSON lines:
//
//   {"replay":"cubewell","format":3,"game":"1.0.0","seed":7,"screen":[540,960],
//    "dt":0.016666668,"mode":"headless","options":{...},"prefs":[{"key":"Money","float":60}]}
//   {"f":1,"dt":0.016666668,"t":0.0001,"ev":[{"e":"down","id":0,"x":270,"y":480}]}
//   {"f":2,"ev":[{"e":"paddown","pad":0,"btn":"A"},{"e":"padaxis","pad":0,"axis":"LeftX","v":0.5}]}
//   {"f":95,"cmd":"move","arg":2}
//   {"f":10215,"check":"{\"level\":\"Earth2\",\"score\":411,...}"}
//   {"end":10290}
//
// The first line is the header: the format version, the game's version, the random seed, the
// screen at the start, the nominal frame time, how the run was shown (which decides whether the
// overlay pass ran), the game's own options of the run and the preference store as it was.
//
// Then one line per frame that had something to say, in frame order:
// - "dt": the frame's delta; when missing, the previous frame's (the header's before the first);
// - "t": the real time of the frame; when missing, the previous frame's plus this delta;
// - "ev": the frame's input events, in the order they were read.
// A frame without a line repeats the delta, advances the time by it and has no events, so a run
// on a fixed clock writes few lines and a run on the wall clock one per frame.
//
// Lines with "cmd" are commands a program player issued during the frame's update steps, to be
// issued again at the same step; lines with "check" are results the run reported (a finished
// game, and the game still running when the run ended), which the replay must report alike. The
// last line gives the number of frames the run ran ("end"), and when a fatal signal ended it, which
// ("crash"). A file that stops without it is a run that was cut off: it plays up to its last line.
//
// Extending: an event type is added to InputEvent::Type, then given its name and its fields in
// ReplayFile.cpp (the writer's switch lists every type, so the build fails until it is), and
// kFormatVersion goes up by one. A game refuses a file of a newer format than it knows, with a
// message, before it could meet a name it has never heard of; older formats stay readable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Input.h"
#include "platform/storage/PrefsStore.h"
#include "platform/text/Json.h"

namespace engine {

struct ReplayHeader {
    // How the run was shown: a window, GL without a window, or nothing (no overlay pass).
    enum class Mode { Headless, Offscreen, Window };

    std::string game;  // version of the game that recorded it
    std::uint32_t seed = 0;
    int width = 0, height = 0;  // the screen at the start, in pixels
    float dt = 1.0f / 60.0f;    // the frame time before the first frame that gives its own
    Mode mode = Mode::Headless;
    Json options = Json::object();  // the game's own settings of the run
    std::vector<PrefEntry> prefs;   // the preference store when the run began
};

const char* ReplayModeName(ReplayHeader::Mode mode);

// One frame's line.
struct ReplayFrame {
    long frame = 0;
    std::optional<float> dt;
    std::optional<double> now;
    std::vector<InputEvent> events;
};

struct ReplayCommand {
    long frame = 0;
    std::string name;  // [a-z][a-z0-9]*, at most kMaxCommandName letters
    std::int32_t arg = 0;
};

struct ReplayCheck {
    long frame = 0;
    std::string text;
};

class ReplayFile {
  public:
    // The format this game writes, and the newest it reads.
    // 1: touches, keys, app events and resizes; 2: game controllers too.
    static constexpr int kFormatVersion = 3;
    static constexpr std::size_t kMaxCommandName = 32;
    // The most frames a run records (over 19 days at 60 frames a second; a replay of them plays
    // back headless in minutes): the recorder ends its file there, and a file naming a later
    // frame is refused rather than played on for ever.
    static constexpr long kMaxFrame = 100'000'000L;
    // The longest lines a recording writes. The header carries the preference store, saved
    // games of the largest wells included; any other line holds one frame's input or one
    // result. Longer lines are refused before they are parsed.
    static constexpr std::size_t kMaxHeaderBytes = 32u << 20;
    static constexpr std::size_t kMaxLineBytes = 1u << 20;

    ReplayHeader header;
    std::vector<ReplayFrame> frames;  // lines of frames, in frame order
    std::vector<ReplayCommand> commands;
    std::vector<ReplayCheck> checks;
    // Frames the run ran: from the end line, else the last frame a line names.
    long endFrame = 0;
    // Whether the file has its end line (false: the run was cut off).
    bool finished = false;
    // The fatal signal that ended the run ("SIGSEGV"), or empty.
    std::string crash;

    // Reads a whole file's text. On a damaged file (a line that is not one of the above, a
    // value out of range, frames out of order, text after the end, a last line cut off) or one
    // of a newer format returns nothing and says why in `error` ("line 3: ...").
    static std::optional<ReplayFile> Parse(std::string_view text, std::string* error);
    // The same for a file; the message starts with the path.
    static std::optional<ReplayFile> Load(const std::string& path, std::string* error);

    // The lines as the recorder writes them, each with its line break.
    static std::string HeaderLine(const ReplayHeader& header);
    static std::string FrameLine(const ReplayFrame& frame);
    static std::string CommandLine(long frame, std::string_view name, std::int32_t arg);
    static std::string CheckLine(long frame, std::string_view text);
    static std::string EndLine(long frames);
};

}  // namespace engine
