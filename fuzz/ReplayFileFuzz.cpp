// Replays (--replay): a run to play back, or a refusal that says where and why. What is read
// writes back to text that reads the same: the writer and the reader agree on every field. The
// recorded settings are taken as the game's options or refused with a reason.

#include <cmath>

#include "FuzzTarget.h"
#include "platform/device/ReplayFile.h"
#include "app/RunOptions.h"

namespace {

bool SameEvent(const engine::InputEvent& a, const engine::InputEvent& b) {
    return a.type == b.type && a.finger == b.finger && a.position == b.position && a.key == b.key &&
           a.width == b.width && a.height == b.height && a.pad == b.pad && a.button == b.button &&
           a.axis == b.axis && a.value == b.value;
}

// Floats are compared apart from the other types because plain == gets two cases wrong here: NaN
// differs from itself, and 0.0 equals -0.0. So NaN matches any NaN, and a zero must keep its sign
// through the text.
bool SamePref(const engine::PrefEntry& a, const engine::PrefEntry& b) {
    if (a.key != b.key || a.type() != b.type())
        return false;
    if (const float* f = std::get_if<float>(&a.value)) {
        const float g = std::get<float>(b.value);
        return std::isnan(*f) ? std::isnan(g) : *f == g && std::signbit(*f) == std::signbit(g);
    }
    return a.value == b.value;
}

// The file's lines again, in the order a recorder writes them.
std::string Write(const engine::ReplayFile& r) {
    using engine::ReplayFile;
    // Merges the three lists by frame number, with f, c and k marking the next unwritten item of
    // each. With frames 1 and 2 and a command and a check on 2, the first pass writes frame 1, the
    // second writes frame 2, then the command, then the check.
    std::string text = ReplayFile::HeaderLine(r.header);
    size_t f = 0, c = 0, k = 0;
    while (f < r.frames.size() || c < r.commands.size() || k < r.checks.size()) {
        // Starts one above the largest frame number, so whichever list still has items lowers it.
        // Each pass must write at least one item, or the loop would not end; that holds as long as
        // no item's frame lies above this start.
        long next = ReplayFile::kMaxFrame + 1;
        if (f < r.frames.size())
            next = r.frames[f].frame;
        if (c < r.commands.size())
            next = std::min(next, r.commands[c].frame);
        if (k < r.checks.size())
            next = std::min(next, r.checks[k].frame);
        if (f < r.frames.size() && r.frames[f].frame == next)
            text += ReplayFile::FrameLine(r.frames[f++]);
        for (; c < r.commands.size() && r.commands[c].frame == next; ++c)
            text += ReplayFile::CommandLine(next, r.commands[c].name, r.commands[c].arg);
        for (; k < r.checks.size() && r.checks[k].frame == next; ++k)
            text += ReplayFile::CheckLine(next, r.checks[k].text);
    }
    // An unfinished run gets no end line. The crash text goes through the JSON library's dump so
    // that quotes and line breaks in it are escaped and the record stays on one line.
    if (r.finished)
        text += r.crash.empty() ? ReplayFile::EndLine(r.endFrame)
                                : "{\"end\":" + std::to_string(r.endFrame) +
                                      ",\"crash\":" + engine::Json(r.crash).dump() + "}\n";
    return text;
}

}  // namespace

CUBEWELL_FUZZ_TARGET(ReplayFile) {
    std::string error;
    std::optional<engine::ReplayFile> r = engine::ReplayFile::Parse(data, &error);
    if (!r) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(r->endFrame >= 0 && r->endFrame <= engine::ReplayFile::kMaxFrame);
    for (const engine::ReplayFrame& f : r->frames)
        FUZZ_CHECK(f.frame >= 1 && f.frame <= r->endFrame);
    game::RunOptions options;
    std::string refused;
    FUZZ_CHECK(game::ApplyReplayOptions(r->header.options, options, refused) || !refused.empty());

    // Round trip: the first parse is written out and parsed again, and the rest compares the two
    // results field by field, numbers exactly and without tolerance.
    std::optional<engine::ReplayFile> again = engine::ReplayFile::Parse(Write(*r), &error);
    FUZZ_CHECK(again.has_value());
    const engine::ReplayHeader &a = r->header, &b = again->header;
    FUZZ_CHECK(a.game == b.game && a.seed == b.seed && a.width == b.width && a.height == b.height &&
               a.dt == b.dt && a.mode == b.mode && a.options == b.options &&
               a.prefs.size() == b.prefs.size());
    for (size_t i = 0; i < a.prefs.size(); ++i)
        FUZZ_CHECK(SamePref(a.prefs[i], b.prefs[i]));
    // Sizes are checked before the loop because it indexes both lists with the same i.
    FUZZ_CHECK(r->frames.size() == again->frames.size());
    for (size_t i = 0; i < r->frames.size(); ++i) {
        const engine::ReplayFrame &x = r->frames[i], &y = again->frames[i];
        FUZZ_CHECK(x.frame == y.frame && x.dt == y.dt && x.now == y.now &&
                   x.events.size() == y.events.size());
        for (size_t e = 0; e < x.events.size(); ++e)
            FUZZ_CHECK(SameEvent(x.events[e], y.events[e]));
    }
    // Comparing by index also requires commands that share a frame to keep their order.
    FUZZ_CHECK(r->commands.size() == again->commands.size());
    for (size_t i = 0; i < r->commands.size(); ++i)
        FUZZ_CHECK(r->commands[i].frame == again->commands[i].frame &&
                   r->commands[i].name == again->commands[i].name &&
                   r->commands[i].arg == again->commands[i].arg);
    FUZZ_CHECK(r->checks.size() == again->checks.size());
    for (size_t i = 0; i < r->checks.size(); ++i)
        FUZZ_CHECK(r->checks[i].frame == again->checks[i].frame &&
                   r->checks[i].text == again->checks[i].text);
    // For an unfinished run, endFrame has to come out the same from the other lines alone.
    FUZZ_CHECK(r->finished == again->finished && r->endFrame == again->endFrame &&
               r->crash == again->crash);
}
