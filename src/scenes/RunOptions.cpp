/*
 * Turns command-line arguments into a RunOptions. ParseRunOptions walks the list once from left to
 * right: a flag sets its field, and an option with a value also consumes the argument after it,
 * which is converted and range-checked on the spot. The first problem ends the walk with false and
 * a message in `error`. Rules that involve two options are checked after the walk, so the order on
 * the command line does not matter to them. RunOptionsHelp's text is kept by hand, so a new option
 * or a changed range has to be entered in both places.
 */
#include "scenes/RunOptions.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace game {
namespace {
// Succeeds only when the whole text is the number. from_chars stops at the first character it
// cannot use, so for "60fps" it ends at the 'f', `ptr` is not `end`, and the answer is false
// although `out` already holds 60. It skips no leading blanks and takes no plus sign; an empty
// text or a number too large for T sets `ec`.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// stof throws on text without a number and on values out of range, and the catch turns both into a
// plain false. The `used` count refuses trailing characters, and isfinite refuses "inf" and "nan",
// which stof itself accepts. As in ParseNumber, `out` may have been written even when the result
// is false.
bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
}  // namespace

// The text is a string literal, so the pointer stays valid for the whole run and nobody frees it.
const char* RunOptionsHelp() {
    return "Usage: cubewell [options]\n"
           "  --level NAME          open this level (a file name of data/levels/) after the boot\n"
           "  --seed N              seed of the random generator (default: from the clock)\n"
           "  --player-data DIR     the player's folder: preferences, saved games, records,\n"
           "                        screenshots, log (default $XDG_DATA_HOME/cubewell, else\n"
           "                        ~/.local/share/cubewell); old spelling --data-dir\n"
           "  --game-data DIR       the game's authored data: levels, figures, skins, texts,\n"
           "                        sounds, for testing and modding (default: the data installed\n"
           "                        with the binary, <bindir>/../share/cubewell/data or\n"
           "                        <bindir>/data, else the source tree's data/); old spelling "
           "--data\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen          fullscreen window\n"
           "  --fps N               frame cap of the window (default 60; at most 24 on\n"
           "                        screens with nothing in play)\n"
           "  --headless            no window, no GPU, no sound; fixed frame time, no frame cap\n"
           "  --offscreen           real rendering without a window\n"
           "  --dt S                fixed frame time of headless/offscreen runs (default 1/60)\n"
           "  --frames N            stop after N frames (an app quit)\n"
           "  --input FILE          scripted input: lines of FRAME EVENT ARGS\n"
           "  --screenshot F:PATH   write a PNG of frame F (repeatable)\n"
           "  --autoplay            a bot plays the game\n"
           "  --bot-skill X         bot skill from 0 to 1 (default 0.7)\n"
           "  --games N             games the bot plays before the app quits (default 1)\n"
           "  --bot-stays           after its last game the bot leaves the game-over screen to\n"
           "                        the player (or the input script) instead of quitting\n"
           "  --bot-shop            between games the bot buys boosts with its money, and it\n"
           "                        uses them in play\n"
           "  --bench               print frame-time statistics and peak memory at exit\n"
           "  --lang en|ru          language of the texts\n"
           "  --sign-in ok|fail     answer of the local games-service stand-in (default ok)\n"
           "  --video ready|none    whether the local rewarded video is ready (default ready)\n"
           "  --video-end E         how every video ends: player (the player decides, default),\n"
           "                        watch (to the end), skip (as soon as allowed), fail\n"
           "  --dev                 development build for this run: the debugging tools and\n"
           "                        the frame-time line over the game\n"
           "  --dump-prefs          print the preference store of the data dir as JSON and exit\n"
           "                        (reads only; fails when the store cannot be read)\n"
           "  --help                this text\n";
}

// `args` must hold the options alone: a program name in front would be refused as an unknown
// argument. `o` is written as the walk goes, so after false it holds a mix of old and new values
// and should not be used. An option given twice keeps its last value, except --screenshot, which
// adds to a list.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances `i` past the value, so the loop's own ++i lands on the next option. `a` stays
        // bound to the option itself, which is why the messages can still name it. The next
        // argument is taken whatever it looks like, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs a value (see --help)", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        // Returns false in every case, so that a branch can report and leave in one statement.
        auto bad = [&](const std::string& v) {
            error = fmt::format("bad value for {}: '{}' (see --help)", a, v);
            return false;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake later on the line still makes the call
            // fail.
            o.help = true;
        } else if (a == "--level") {
            if (!value(v))
                return false;
            if (v.empty())
                return bad(v);
            o.level = v;
        } else if (a == "--seed") {
            // Parsed into a local, so that `o.seed` is written only once the text is accepted.
            // Being unsigned, it refuses "-1" instead of wrapping it round.
            unsigned s = 0;
            if (!value(v))
                return false;
            if (!ParseNumber(v, s))
                return bad(v);
            o.seed = s;
        } else if (a == "--player-data" || a == "--data-dir") {
            if (!value(v))
                return false;
            if (v.empty())
                return bad(v);
            o.dataDir = v;
        } else if (a == "--game-data" || a == "--data") {
            if (!value(v))
                return false;
            if (v.empty())
                return bad(v);
            o.authoredDataDir = v;
        } else if (a == "--window") {
            if (!value(v))
                return false;
            // For "540x960" the 'x' is at 3, giving "540" and "960". The npos test has to come
            // first, as the substr calls rely on a real position. "540x960x2" fails because its
            // second part, "960x2", is not wholly a number. Both sides must lie from 64 to 16384,
            // ends included.
            auto x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 16384 || o.height > 16384)
                return bad(v);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--fps") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000)
                return bad(v);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--dt") {
            if (!value(v))
                return false;
            // Only a plain number passes: "1/60" is refused, because stof stops after the 1 and
            // has used one character of four. Zero is refused too, as time would not advance with
            // it.
            if (!ParseFloat(v, o.dt) || o.dt <= 0.0f || o.dt > 1.0f)
                return bad(v);
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            // Zero is accepted here, unlike the counts of --fps and --games, which start at 1.
            if (!ParseNumber(v, o.frames) || o.frames < 0)
                return bad(v);
        } else if (a == "--input") {
            if (!value(v))
                return false;
            o.inputFile = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return false;
            // The first colon splits the value, so the path may contain more of them:
            // "120:a:b.png" is frame 120 and path "a:b.png". Frames count from 1, and "120:" is
            // refused for its empty path.
            auto colon = v.find(':');
            RunOptions::Screenshot s;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), s.frame) ||
                s.frame < 1 || colon + 1 >= v.size())
                return bad(v);
            s.path = v.substr(colon + 1);
            o.screenshots.push_back(s);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--bot-skill") {
            if (!value(v))
                return false;
            if (!ParseFloat(v, o.botSkill) || o.botSkill < 0.0f || o.botSkill > 1.0f)
                return bad(v);
        } else if (a == "--games") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, o.games) || o.games < 1)
                return bad(v);
        } else if (a == "--bot-stays") {
            o.botStays = true;
        } else if (a == "--bot-shop") {
            o.botShop = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--lang") {
            if (!value(v))
                return false;
            if (v != "en" && v != "ru")
                return bad(v);
            o.lang = v;
        } else if (a == "--sign-in") {
            if (!value(v))
                return false;
            if (v != "ok" && v != "fail")
                return bad(v);
            // The check above leaves only two possible words, so one comparison settles the field.
            o.signInFails = v == "fail";
        } else if (a == "--video") {
            if (!value(v))
                return false;
            if (v != "ready" && v != "none")
                return bad(v);
            o.videoReady = v == "ready";
        } else if (a == "--video-end") {
            if (!value(v))
                return false;
            if (v == "player")
                o.videoEnd = RunOptions::VideoEnd::Player;
            else if (v == "watch")
                o.videoEnd = RunOptions::VideoEnd::Watch;
            else if (v == "skip")
                o.videoEnd = RunOptions::VideoEnd::Skip;
            else if (v == "fail")
                o.videoEnd = RunOptions::VideoEnd::Fail;
            else
                return bad(v);
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else {
            error = fmt::format("unknown argument '{}' (see --help)", a);
            return false;
        }
    }
    // Checked after the loop so that --bot-shop may stand before --autoplay. The other bot options
    // are accepted without --autoplay.
    if (o.botShop && !o.autoplay) {
        error = "--bot-shop needs --autoplay";
        return false;
    }
    if (o.headless && o.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return false;
    }
    return true;
}

}  // namespace game
