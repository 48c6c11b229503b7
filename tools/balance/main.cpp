// `cubewell_balance`: plays bot games on every planet at several bot skills and prints the
// balance table of the authored data (see BalanceReport.h). Run from the build folder, beside
// the game; `cubewell_balance --help` lists the options.

#include <charconv>

#include <fast_float/fast_float.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BalanceReport.h"
#include "BotRunner.h"
#include "core/AuthoredData.h"
#include "platform/engine/DataLocator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// The defaults are written out as plain text, so a change to those in BotRun or in main has to be
// repeated here.
constexpr const char* kHelp =
    "Usage: cubewell_balance [options]\n"
    "Plays bot games on every planet at several skills and prints the balance table.\n"
    "  --games N          games per planet and skill (default 40)\n"
    "  --skills A,B,...   bot skills from 0 to 1 (default 0.3,0.5,0.7,0.9)\n"
    "  --levels A,B,...   planets by scene name (default all, in shop order)\n"
    "  --jobs N           game processes at once (default 6, at most the cores)\n"
    "  --per-process N    games played in a row by one process (default 10)\n"
    "  --seed N           base seed; the same seed plays the same games (default 1)\n"
    "  --game PATH        the game binary (default: cubewell beside this tool)\n"
    "  --game-data DIR    authored data to play and report on (default: the game's own)\n"
    "  --lines FILE       also write every game's line, with its skill, to FILE\n";

// Status 2 means the tool stopped before giving a table; main keeps 1 for a table printed after
// some games failed.
int Fail(const std::string& why) {
    std::fprintf(stderr, "cubewell_balance: %s\n", why.c_str());
    return 2;
}

// Cuts at commas and drops empty pieces: "a,,b" gives "a" and "b", and an empty text or a lone
// comma gives an empty list, which the callers refuse.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Accepts a text only when all of it is a number: "12x" stops at the x, so the end pointer falls
// short and it is refused. A value too large for T fails through the error code, and an unsigned T
// refuses a minus sign.
template <typename T>
bool Number(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Floats are read with fast_float: the same digits give the same float on every toolchain.
bool Number(const std::string& text, float& out) {
    // Being a plain function, this overload wins over the template for a float, so calls look the
    // same for both kinds.
    auto r = fast_float::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    tools::BotRun run;
    run.skills = {0.3f, 0.5f, 0.7f, 0.9f};
    // hardware_concurrency may return 0 when the count is unknown; the max turns that into one
    // core.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Only the default is held to the core count: 4 cores give 4 jobs, 16 give 6. A --jobs value
    // replaces it uncapped.
    run.jobs = static_cast<int>(std::min(6u, cores));
    std::string linesFile;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        // Every option but help takes a value, so a last argument standing alone fails here before
        // its name is looked at; hence the message names both causes.
        if (i + 1 >= args.size())
            return Fail(a + " needs a value (or unknown option)\n" + kHelp);
        // Steps over the value, so the loop's own increment lands on the next option.
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--games") {
            ok = Number(v, run.games) && run.games > 0;
        } else if (a == "--per-process") {
            ok = Number(v, run.gamesPerProcess) && run.gamesPerProcess > 0;
        } else if (a == "--jobs") {
            ok = Number(v, run.jobs) && run.jobs > 0;
        } else if (a == "--seed") {
            ok = Number(v, run.seed);
        } else if (a == "--skills") {
            run.skills.clear();
            for (const std::string& s : Split(v)) {
                float skill = -1.0f;
                // Once one skill is bad, `ok` stays false. The range test also refuses NaN, as its
                // comparisons are false. The bad entry still goes into the list, but the run stops
                // below before it is used.
                ok = ok && Number(s, skill) && skill >= 0.0f && skill <= 1.0f;
                run.skills.push_back(skill);
            }
            ok = ok && !run.skills.empty();
        } else if (a == "--levels") {
            run.levels = Split(v);
            ok = !run.levels.empty();
        } else if (a == "--game") {
            run.game = v;
        } else if (a == "--game-data") {
            run.gameData = v;
        } else if (a == "--lines") {
            linesFile = v;
        } else {
            return Fail("unknown option " + a + "\n" + kHelp);
        }
        if (!ok)
            return Fail("bad value '" + v + "' for " + a);
    }

    // The data the games play is the data the table reports on.
    const std::string self = engine::DataLocator::ExecutablePath(argv[0]);
    std::string error;
    // Only this local copy is filled in when no folder was given; run.gameData stays empty, and
    // the games are then started without --game-data.
    std::string dataDir = run.gameData;
    if (dataDir.empty()) {
        auto found = engine::DataLocator::Find(engine::DataLocator::Candidates(self), &error);
        if (!found)
            return Fail(error);
        dataDir = found->dir;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::Resources::SetDataDir(dataDir);
    if (!game::AuthoredData::Load(&error))
        return Fail(error);
    if (run.game.empty()) {
        // Keeps the slash: "build/cubewell_balance" gives "build/". Without a slash, npos + 1
        // wraps to 0 and the folder is empty, so the game is taken from the current directory.
        const std::string folder = self.substr(0, self.find_last_of('/') + 1);
        run.game = folder + "cubewell";
    }
    std::vector<game::LevelInShop> planets = game::AuthoredData::Planets().levels;
    if (run.levels.empty()) {
        // Follows the order of the planet list, which also sets the order of the batches.
        for (const game::LevelInShop& p : planets)
            run.levels.push_back(p.sceneName);
    }
    // Names are checked before any game starts, so a misspelt planet does not cost a whole run.
    for (const std::string& level : run.levels)
        if (!game::AuthoredData::Planets()[level])
            return Fail("unknown planet '" + level + "'");

    std::vector<tools::BotGame> games;
    std::vector<std::string> errors;
    // A failed run does not stop here: the messages are printed, the games that finished still go
    // into the lines file and the table, and `ok` only decides the exit status.
    const bool ok = tools::BotRunner::Play(run, games, errors);
    for (const std::string& e : errors)
        std::fprintf(stderr, "cubewell_balance: %s\n", e.c_str());

    if (!linesFile.empty()) {
        FILE* f = std::fopen(linesFile.c_str(), "w");
        if (!f)
            return Fail("cannot write " + linesFile);
        for (const tools::BotGame& g : games)
            std::fprintf(f, "%s\n", g.ToJson().c_str());
        std::fclose(f);
    }

    // The report is given all planets, even when --levels chose a few; those not played simply
    // have no games. The skills must be the ones played, because the report ignores games at
    // others.
    tools::BalanceReport report(planets, game::AuthoredData::Skins().sets, run.skills);
    for (const tools::BotGame& g : games)
        report.Add(g);
    std::printf("Balance of %d bot games per planet and skill (seed %u, data %s)\n\n%s", run.games,
                run.seed, dataDir.c_str(), report.Render().c_str());
    return ok ? 0 : 1;
}
