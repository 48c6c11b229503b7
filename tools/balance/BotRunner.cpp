/*
 * Splits a run into batches of games, plays each batch in a game process of its own and gathers
 * the printed results. Play first lays out the whole batch list, then worker threads draw indices
 * from one atomic counter. For its batch a worker prepares a player folder, starts the game
 * through Spawn, which blocks until the process ends, and parses the captured output. Each batch
 * fills its own result slot, while the error list is shared and guarded by a mutex. Once the
 * workers have joined, the slots are appended in batch order, so thread timing does not change the
 * order of the games.
 */
#include "BotRunner.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/PrefKeys.h"
#include "platform/engine/Fnv1a.h"
#include "platform/storage/SqlitePrefsStore.h"

// POSIX leaves the declaration of this variable to the program; Spawn hands it on so the game runs
// with this tool's environment.
extern char** environ;

namespace tools {

namespace {

namespace fs = std::filesystem;

// One game process: a batch of games on one planet at one skill.
struct Batch {
    std::string level;
    float skill = 0.0f;
    int games = 0;
    unsigned seed = 0;
    std::string playerDir;
};

// A player who has had the simple scheme's tutorial, so the first game starts like the others.
bool PreparePlayer(const std::string& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    engine::SqlitePrefsStore::OpenFailure failure;
    auto store =
        engine::SqlitePrefsStore::Open(dir + "/" + engine::SqlitePrefsStore::kFileName, &failure);
    if (!store || !store->SetInt(game::PrefKeys::SimpleTutorial, 1)) {
        *error = "cannot prepare the player folder " + dir + ": " + failure.detail;
        return false;
    }
    return true;
}

// Runs the game with `args`, its output going to `out` (stdout) and `log` (stderr); the exit
// status, or -1 when it could not start or did not exit normally.
int Spawn(const std::vector<std::string>& args, std::string& out, const std::string& log) {
    int pipeFd[2];
    // Close-on-exec matters because several workers spawn at once: a write end inherited by
    // another worker's game would hold off end of file here until that game ended too. The copy
    // made on the child's stdout does not carry the flag and stays open.
    if (pipe2(pipeFd, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // call returns; the list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Reports failure through its return value, not errno. The path in argv[0] is used as it
    // stands, without a search of PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the read loop, which would otherwise never see end of
    // file.
    close(pipeFd[1]);
    if (spawned != 0) {
        close(pipeFd[0]);
        return -1;
    }
    char buffer[4096];
    ssize_t n;
    // Output is drained to the end before waiting for the process; waiting first could hang, with
    // the game blocked on a full pipe. A read interrupted by a signal is tried again.
    while ((n = read(pipeFd[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out.append(buffer, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A process ended by a signal has no exit status and gives -1, the same as one that never
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool BotRunner::Play(const BotRun& run, std::vector<BotGame>& out,
                     std::vector<std::string>& errors) {
    std::error_code ec;
    // mkdtemp overwrites the six X characters in place, so `pattern` holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path(ec) / "cubewell-balance-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        errors.push_back("cannot make a temporary folder in " + pattern);
        return false;
    }
    const std::string root = pattern;

    // The seed of a batch follows from its planet, skill and number, so a run repeats, and a run
    // of fewer planets or skills plays the same games as the whole one.
    std::vector<Batch> batches;
    const int perProcess = std::max(1, run.gamesPerProcess);
    for (const std::string& level : run.levels)
        for (float skill : run.skills)
            for (int done = 0, number = 0; done < run.games; done += perProcess, ++number) {
                Batch b;
                b.level = level;
                b.skill = skill;
                // The last batch takes the remainder: 25 games at 10 per process become batches of
                // 10, 10 and 5.
                b.games = std::min(perProcess, run.games - done);
                // Unsigned arithmetic, so overflow simply wraps. At skill 0.3 the third batch
                // (number 2) adds 1000003 × 300 + 7919 × 2 = 300016738 to the base seed and the
                // planet's hash.
                b.seed = run.seed + engine::Fnv1a32(level) +
                         1000003u * static_cast<unsigned>(std::lround(skill * 1000.0f)) +
                         7919u * static_cast<unsigned>(number);
                // The list's size before the push is this batch's index, which gives every batch a
                // different folder.
                b.playerDir = fmt::format("{}/player{}", root, batches.size());
                batches.push_back(b);
            }

    std::mutex lock;
    std::vector<std::vector<BotGame>> results(batches.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to exactly one worker, so results[i] needs no
        // lock.
        for (size_t i = next++; i < batches.size(); i = next++) {
            const Batch& b = batches[i];
            std::string error;
            if (!PreparePlayer(b.playerDir, &error)) {
                std::lock_guard<std::mutex> guard(lock);
                errors.push_back(error);
                continue;
            }
            std::vector<std::string> args = {run.game,
                                             "--headless",
                                             "--autoplay",
                                             "--bot-skill",
                                             fmt::format("{}", b.skill),
                                             "--games",
                                             std::to_string(b.games),
                                             "--level",
                                             b.level,
                                             "--seed",
                                             std::to_string(b.seed),
                                             "--player-data",
                                             b.playerDir};
            if (!run.gameData.empty()) {
                args.push_back("--game-data");
                args.push_back(run.gameData);
            }
            std::string text;
            const std::string log = b.playerDir + "/stderr.txt";
            const int status = Spawn(args, text, log);
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                // A last line without a newline still counts; it ends where the text ends.
                if (end == std::string::npos)
                    end = text.size();
                const std::string_view line(text.data() + start, end - start);
                start = end + 1;
                // Anything that does not open like a JSON object is passed over as other output,
                // not reported as an error.
                if (line.empty() || line.front() != '{')
                    continue;
                BotGame game;
                if (BotGame::Parse(line, b.skill, game, &error)) {
                    results[i].push_back(game);
                } else {
                    std::lock_guard<std::mutex> guard(lock);
                    errors.push_back(error);
                }
            }
            // The count is checked as well as the status, so a game that exits with 0 after too
            // few lines is still reported. A line that fails to parse also leaves the count short.
            if (status != 0 || static_cast<int>(results[i].size()) != b.games) {
                std::lock_guard<std::mutex> guard(lock);
                errors.push_back(fmt::format(
                    "{} at skill {} (seed {}): exit status {}, {} of {} games; its log is "
                    "kept in {}",
                    b.level, b.skill, b.seed, status, results[i].size(), b.games, log));
            }
        }
    };
    std::vector<std::thread> workers;
    // The inner max keeps the upper bound at 1 or more when there are no batches, since clamp
    // needs ordered bounds; the single worker then finds nothing to do.
    const int jobs = std::clamp(run.jobs, 1, static_cast<int>(std::max<size_t>(1, batches.size())));
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back(work);
    for (std::thread& t : workers)
        t.join();

    for (const std::vector<BotGame>& r : results)
        out.insert(out.end(), r.begin(), r.end());
    // The folders go, unless a failed process's log is worth reading.
    if (errors.empty())
        fs::remove_all(root, ec);
    // `errors` is not cleared here, so it must come in empty: an older message would keep the
    // folders and make the run count as failed.
    return errors.empty();
}

}  // namespace tools
