/*
 * Turns the command line into a RunOptions, and carries the settings that decide how a run plays
 * to and from the JSON kept in its replay. ParseRunOptions walks the arguments once, left to
 * right, and checks the combinations only after the last one, so options may come in any order.
 * ReplayOptionsOf writes the recorded settings and ApplyReplayOptions reads them back, so their
 * key names and word values must stay the same on both sides. The writer leaves some keys out when
 * they do not apply; this works because ParseRunOptions refuses the matching options beside
 * --replay, which leaves their fields at the defaults. Failures are reported by a false result and
 * a reason in `error`, and the options may then be partly filled.
 */
#include "app/RunOptions.h"

#include <fmt/format.h>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

#include "platform/text/JsonNumbers.h"

namespace game {
namespace {

// The names of the ways a video ends, on the command line and in a replay.
constexpr std::array<std::pair<RunOptions::VideoEnd, const char*>, 4> kVideoEnds = {{
    {RunOptions::VideoEnd::Player, "player"},
    {RunOptions::VideoEnd::Watch, "watch"},
    {RunOptions::VideoEnd::Skip, "skip"},
    {RunOptions::VideoEnd::Fail, "fail"},
}};

// Linear search of kVideoEnds. An unknown name leaves `out` as it was, so the caller's setting
// changes only on success. Both the command line and the replay reader go through here and thus
// accept the same words.
bool VideoEndFromName(std::string_view name, RunOptions::VideoEnd& out) {
    for (const auto& [end, n] : kVideoEnds) {
        if (name == n) {
            out = end;
            return true;
        }
    }
    return false;
}

// The reverse lookup in the same table, which keeps the written word readable by VideoEndFromName.
// A new VideoEnd value needs a row in kVideoEnds, otherwise it would be recorded as "player".
const char* VideoEndName(RunOptions::VideoEnd end) {
    for (const auto& [e, n] : kVideoEnds)
        if (e == end)
            return n;
    // Reached only for a value without a row in the table; it matches the default of
    // RunOptions::videoEnd.
    return "player";
}
// Strict whole-text number: std::from_chars skips no spaces and takes no leading plus, and the end
// check refuses trailing characters. An empty text, "12x" and a number too large for T all fail,
// as does "-1" when T is unsigned. With "12x" `out` has already become 12 when false comes back,
// so `out` must not be used after a failure.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Like ParseNumber but through std::stof, which is looser at the front: leading spaces pass. `out`
// may be written even when the result is false, for example with "1.5s", where only 3 of 4
// characters are used.
bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        // std::stof accepts "inf" and "nan"; isfinite turns them away, so the range checks of the
        // callers never meet a NaN, for which every comparison with a bound would be false.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        // std::stof throws on a text without a number, the empty one included, and on a value
        // outside the range of float; both become an ordinary bad value here.
        return false;
    }
}
}  // namespace

// One string literal joined from its pieces, so the pointer stays valid for the whole run. The
// defaults it quotes (540x960, 60, 1/60, 0.7, 1) are typed by hand and have to be changed together
// with the initial values in RunOptions.
const char* RunOptionsHelp() {
    return "Usage: cubewell [options]\n"
           "  --level NAME          open this level (a file name of data/levels/) after the boot\n"
           "  --daily               open the daily well after the boot: the same planet and\n"
           "                        pieces for every player on the day\n"
           "  --date YYYY-MM-DD     the day the run takes as today for the daily well (default:\n"
           "                        today in UTC)\n"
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
           "  --safe-area T,B,L,R   insets of the top, bottom, left and right edges that the\n"
           "                        screen keeps for itself (a notch, rounded corners), in\n"
           "                        pixels; nothing to read or touch is laid out in them\n"
           "  --fullscreen          fullscreen window\n"
           "  --fps N               frame cap of the window (default 60; at most 24 on\n"
           "                        screens with nothing in play)\n"
           "  --headless            no window, no GPU, no sound; fixed frame time, no frame cap\n"
           "  --offscreen           real rendering without a window\n"
           "  --dt S                fixed frame time of headless/offscreen runs (default 1/60)\n"
           "  --frames N            stop after N frames (an app quit)\n"
           "  --input FILE          scripted input: lines of FRAME EVENT ARGS\n"
           "  --screenshot F:PATH   write a PNG of frame F (repeatable)\n"
           "  --record FILE         write the replay of this run to FILE (by default every run\n"
           "                        keeps its replay in the data folder's replays/, the last 5)\n"
           "  --replay FILE         play a recorded run back exactly, with its own seed, level,\n"
           "                        window size, language, services' answers and preferences,\n"
           "                        in a scratch data folder (or in --player-data DIR, which\n"
           "                        must hold no game), from this game's own data: a run\n"
           "                        recorded with other game data plays only with\n"
           "                        --game-data DIR;\n"
           "                        shown as it was recorded unless --headless or --offscreen;\n"
           "                        status 3 when it does not end as recorded\n"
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
           "  --check-layout        open every screen the game shows, in each of its states, at\n"
           "                        the --window size, --safe-area and --lang given, and check\n"
           "                        it against the layout rules (safe area and margins,\n"
           "                        overlaps, text sizes and fit, touch targets); prints one\n"
           "                        line per problem and a summary, status 1 on a problem;\n"
           "                        headless unless --offscreen\n"
           "  --shots DIR           with --check-layout --offscreen: a PNG of every screen it\n"
           "                        checks, in DIR\n"
           "  --dump-prefs          print the preference store of the data dir as JSON and exit\n"
           "                        (reads only; fails when the store cannot be read)\n"
           "  --help                this text\n";
}

// Options not given keep what `o` came in with, so the defaults are those of RunOptions. When an
// option with a value is repeated the last one wins, except --screenshot, which adds to a list.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    // The options as they were typed, for the --replay check at the end. The fields alone could
    // not tell an explicit "--games 1" from the default of 1.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        given.insert(a);
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. Whatever stands there is taken, even a text beginning with two
        // dashes: "--level --daily" asks for a level named "--daily".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs a value (see --help)", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        // Always returns false, so that a branch can set the reason and leave in one statement.
        // `a` still names the option here, because it was bound before value() moved `i`.
        auto bad = [&](const std::string& v) {
            error = fmt::format("bad value for {}: '{}' (see --help)", a, v);
            return false;
        };
        std::string v;
        // Parsing goes on after --help, so a bad argument elsewhere on the line still makes the
        // whole parse fail.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--level") {
            if (!value(v))
                return false;
            if (v.empty())
                return bad(v);
            o.level = v;
        } else if (a == "--daily") {
            o.daily = true;
        } else if (a == "--date") {
            if (!value(v))
                return false;
            o.date = CalendarDay::Parse(v);
            if (!o.date)
                return bad(v);
        } else if (a == "--seed") {
            // Parsed into a local first: `o.seed` stays unset unless the whole text is a number
            // that fits, and an unset seed is how a run without --seed is told apart from "--seed
            // 0".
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
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
            // for the height and fails. The test for a missing x has to come first, since the
            // substr calls rely on its position. Each side must be from 64 to 16384.
            auto x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 16384 || o.height > 16384)
                return bad(v);
        } else if (a == "--safe-area") {
            if (!value(v))
                return false;
            std::array<float, 4> in{};
            size_t at = 0;
            // Cuts the text at its commas, `at` being the start of the current number. For
            // "40,0,0,0" the pieces start at 0, 3, 5 and 7.
            for (size_t k = 0; k < in.size(); ++k) {
                // The last number runs to the end of the text instead of to a comma. So three
                // numbers fail on the missing comma, and a fifth one leaves something like "0,7"
                // as the last piece, which ParseFloat refuses.
                const size_t comma = k + 1 < in.size() ? v.find(',', at) : v.size();
                // The bounds of 0 to 4096 are the ones ApplyReplayOptions puts on a recorded
                // "safeArea"; if they differed, a run could record insets that its own playback
                // refuses.
                if (comma == std::string::npos || !ParseFloat(v.substr(at, comma - at), in[k]) ||
                    in[k] < 0.0f || in[k] > 4096.0f)
                    return bad(v);
                at = comma + 1;
            }
            o.safeArea = {in[0], in[1], in[2], in[3]};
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
            // Zero is refused as well as negative values, so a fixed frame always moves time
            // forward, by one second at most.
            if (!ParseFloat(v, o.dt) || o.dt <= 0.0f || o.dt > 1.0f)
                return bad(v);
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            // Zero is accepted, but negative counts are not, which keeps the default of -1 for
            // runs where --frames was not given.
            if (!ParseNumber(v, o.frames) || o.frames < 0)
                return bad(v);
        } else if (a == "--input") {
            if (!value(v))
                return false;
            o.inputFile = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return false;
            // Only the first colon separates, so the path may hold more of them: "3:a:b.png" is
            // frame 3 and the path "a:b.png". Frames count from 1 here, and an empty path is
            // refused.
            auto colon = v.find(':');
            RunOptions::Screenshot s;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), s.frame) ||
                s.frame < 1 || colon + 1 >= v.size())
                return bad(v);
            s.path = v.substr(colon + 1);
            o.screenshots.push_back(s);
        } else if (a == "--record" || a == "--replay") {
            if (!value(v))
                return false;
            if (v.empty())
                return bad(v);
            (a == "--record" ? o.recordFile : o.replayFile) = v;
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
            // At least one game, the same lower bound ApplyReplayOptions sets for a recorded bot.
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
            // The check above leaves only two words, so anything but "fail" is "ok" here.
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
            if (!VideoEndFromName(v, o.videoEnd))
                return bad(v);
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--check-layout") {
            o.checkLayout = true;
        } else if (a == "--shots") {
            if (!value(v))
                return false;
            if (v.empty())
                return bad(v);
            o.shotsDir = v;
        } else {
            error = fmt::format("unknown argument '{}' (see --help)", a);
            return false;
        }
    }
    // From here on the options are judged together. This has to wait for the end of the loop,
    // because --bot-shop may stand before --autoplay.
    if (o.botShop && !o.autoplay) {
        error = "--bot-shop needs --autoplay";
        return false;
    }
    if (o.headless && o.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return false;
    }
    if (o.daily && o.level) {
        error = "--daily and --level exclude each other";
        return false;
    }
    // Compared with the final window size, as --window may follow --safe-area. Exactly half is
    // still allowed: in a window 960 high, top and bottom may take 480 together, while 300 and 200
    // make 500 and are refused.
    const engine::ScreenInsets& in = o.safeArea;
    if (in.top + in.bottom > 0.5f * static_cast<float>(o.height) ||
        in.left + in.right > 0.5f * static_cast<float>(o.width)) {
        error = fmt::format(
            "--safe-area {},{},{},{} keeps more than half of the {}x{} window; the insets are "
            "pixels of the top, bottom, left and right edges",
            in.top, in.bottom, in.left, in.right, o.width, o.height);
        return false;
    }
    if (o.shotsDir && !(o.checkLayout && o.offscreen)) {
        error = "--shots needs --check-layout and --offscreen";
        return false;
    }
    // Only the options that settle how the game plays, and --record, clash with a replay. Those
    // that choose how it is shown, measured or stored, such as --headless, --bench and
    // --player-data, stay usable. A new option that changes play belongs in this list and in both
    // replay functions below.
    if (o.replayFile) {
        // What decides how the run plays comes from the replay.
        for (const char* own :
             {"--record",      "--seed",     "--level",     "--daily",      "--date",
              "--input",       "--autoplay", "--bot-skill", "--games",      "--bot-stays",
              "--bot-shop",    "--dt",       "--lang",      "--sign-in",    "--video",
              "--video-end",   "--window",   "--safe-area", "--fullscreen", "--dev",
              "--check-layout"}) {
            // Looks for the exact spelling typed, so an option that has a second spelling would
            // need both of them listed.
            if (given.count(own)) {
                error = fmt::format(
                    "{} cannot be used with --replay: a replay plays with the settings it "
                    "recorded",
                    own);
                return false;
            }
        }
    }
    return true;
}

// Builds the object ApplyReplayOptions reads. `language` and `dev` come as arguments because they
// are what the run really used, which `o.lang` and `o.dev` need not tell. The seed, the window
// size and the fixed frame time are not part of this object.
engine::Json ReplayOptionsOf(const RunOptions& o, const std::string& language, bool dev) {
    engine::Json j = engine::Json::object();
    if (o.level)
        j["level"] = *o.level;
    if (o.daily)
        j["daily"] = true;
    // The daily well of the day the run saw, whichever way it was reached.
    j["date"] = (o.date ? *o.date : CalendarDay::Today()).ToString();
    // Other authored data plays another game: the replay names the folder, so that whoever plays
    // it back knows which data to give it.
    if (o.authoredDataDir) {
        // The error_code form of absolute() does not throw; if the path cannot be made absolute,
        // the folder is recorded as it was typed. Otherwise the full path is kept, since a
        // relative one would mean nothing from another working folder, and lexically_normal()
        // folds "a/../b" into "b" without looking at the disk.
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(*o.authoredDataDir, ec);
        j["gameData"] = ec ? *o.authoredDataDir : dir.lexically_normal().string();
    }
    j["lang"] = language;
    j["dev"] = dev;
    j["signIn"] = o.signInFails ? "fail" : "ok";
    j["video"] = o.videoReady ? "ready" : "none";
    j["videoEnd"] = VideoEndName(o.videoEnd);
    // Where the widgets are depends on the insets, and the replay's touches on where they are.
    if (o.safeArea != engine::ScreenInsets{})
        j["safeArea"] = {o.safeArea.top, o.safeArea.bottom, o.safeArea.left, o.safeArea.right};
    // Present only when the bot played: the reader takes the mere presence of the key as the order
    // to turn the bot on. "shop" is added only when set, because the reader refuses a bot object
    // that contains it, whatever its value.
    if (o.autoplay) {
        j["autoplay"] =
            engine::Json{{"skill", o.botSkill}, {"games", o.games}, {"stays", o.botStays}};
        if (o.botShop)
            j["autoplay"]["shop"] = true;
    }
    return j;
}

// Goes through the keys that are there and checks each value before using it. A missing key is no
// error and leaves its field alone. Settings are stored as they are met, so after a false result
// `o` may hold some of the recorded ones and should not be played with.
bool ApplyReplayOptions(const engine::Json& j, RunOptions& o, std::string& error) {
    auto bad = [&](const std::string& key, const std::string& why) {
        error = fmt::format("the recorded setting \"{}\" {}", key, why);
        return false;
    };
    if (!j.is_object())
        return bad("options", "must be an object");
    for (const auto& [key, value] : j.items()) {
        std::string why;
        if (key == "level") {
            // The type test must stand before get_ref, which throws when the value is not a
            // string; the short circuit keeps a number or null from getting that far.
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                return bad(key, "must be a level's name");
            o.level = value.get<std::string>();
        } else if (key == "daily") {
            if (!value.is_boolean())
                return bad(key, "must be true or false");
            o.daily = value.get<bool>();
        } else if (key == "date") {
            // Parsed once as a check and once more for the value, so `o.date` is always set after
            // this branch.
            if (!value.is_string() || !CalendarDay::Parse(value.get_ref<const std::string&>()))
                return bad(key, "must be a day, YYYY-MM-DD");
            o.date = CalendarDay::Parse(value.get_ref<const std::string&>());
        } else if (key == "gameData") {
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                return bad(key, "must be a folder");
            // A folder named by a file from anywhere: it is only compared with the data the
            // replay plays from, never read.
            o.recordedGameData = value.get<std::string>();
        } else if (key == "lang") {
            // Comparing the JSON value directly also covers wrong types: a number or null equals
            // neither word and is refused, so the get below always meets a string.
            if (value != "en" && value != "ru")
                return bad(key, "must be \"en\" or \"ru\"");
            o.lang = value.get<std::string>();
        } else if (key == "dev") {
            if (!value.is_boolean())
                return bad(key, "must be true or false");
            o.dev = value.get<bool>();
        } else if (key == "signIn") {
            if (value != "ok" && value != "fail")
                return bad(key, "must be \"ok\" or \"fail\"");
            o.signInFails = value == "fail";
        } else if (key == "video") {
            if (value != "ready" && value != "none")
                return bad(key, "must be \"ready\" or \"none\"");
            o.videoReady = value == "ready";
        } else if (key == "videoEnd") {
            if (!value.is_string() ||
                !VideoEndFromName(value.get_ref<const std::string&>(), o.videoEnd))
                return bad(key, "must be \"player\", \"watch\", \"skip\" or \"fail\"");
        } else if (key == "safeArea") {
            std::array<float, 4> in{};
            if (!value.is_array() || value.size() != in.size())
                return bad(key, "must be [top, bottom, left, right] in pixels");
            // JsonFloat checks both type and range and puts its reason in `why`, which becomes the
            // end of the error message. The values are gathered in `in` first, so a bad third
            // number does not leave `o.safeArea` half changed.
            for (size_t k = 0; k < in.size(); ++k) {
                std::optional<float> f = engine::JsonFloat(value[k], &why, 0.0f, 4096.0f);
                if (!f)
                    return bad(key, why);
                in[k] = *f;
            }
            o.safeArea = {in[0], in[1], in[2], in[3]};
        } else if (key == "autoplay") {
            // The shopping bot buys and uses boosts outside the commands a replay holds, so its
            // runs are recorded (for a bug report) but not played back.
            if (value.is_object() && value.contains("shop"))
                return bad(key,
                           "is a bot that shops (--bot-shop): its purchases and boosts are "
                           "not in the replay, which cannot play them back");
            // "stays" came later: a replay without it is one where the bot quit.
            const bool hasStays = value.is_object() && value.contains("stays");
            // Since the named keys are known to be present, the exact size rules out extra ones: 2
            // entries without "stays", 3 with it. So {"skill", "games"} plus an unknown key has
            // size 3 where 2 is expected and is refused. The presence tests also have to precede
            // the lookups below, which read the keys without checking.
            if (!value.is_object() || !value.contains("skill") || !value.contains("games") ||
                value.size() != (hasStays ? 3u : 2u) || (hasStays && !value["stays"].is_boolean()))
                return bad(key, "must be {\"skill\": S, \"games\": N, \"stays\": true|false}");
            std::optional<float> skill = engine::JsonFloat(value["skill"], &why, 0.0f, 1.0f);
            std::optional<std::int32_t> games = engine::JsonInt32(value["games"], &why, 1);
            // Both numbers are checked before the first bot field is set, so a bad entry never
            // turns the bot on with half its settings.
            if (!skill || !games)
                return bad(key, why);
            o.autoplay = true;
            o.botSkill = *skill;
            o.games = *games;
            o.botStays = hasStays && value["stays"].get<bool>();
        } else {
            // An unknown key stops the playback instead of being skipped, because a setting that
            // is not applied could make the game go differently from the recording. A key added to
            // ReplayOptionsOf therefore needs its branch here, or new replays will not load.
            return bad(key, "is not one this game knows");
        }
    }
    return true;
}

}  // namespace game
