#pragma once
// Plays bot games in parallel game processes: `cubewell --headless --autoplay` on one planet at
// one skill, a batch of games per process, each process on a player folder of its own that has
// already had the tutorial (its pages would add reading time to the first game). Results come
// back as the JSON lines the game prints. A run is reproducible: the seed of every batch follows
// from the base seed and the batch's place in the run.

#include <string>
#include <vector>

#include "BalanceReport.h"

namespace tools {

struct BotRun {
    std::string game;      // the cubewell binary
    std::string gameData;  // --game-data for the game; empty: the game finds its own
    std::vector<std::string> levels;
    std::vector<float> skills;
    int games = 40;  // per planet and skill
    int gamesPerProcess = 10;
    int jobs = 6;  // processes at once
    unsigned seed = 1;
};

class BotRunner {
  public:
    // Plays every game of `run`; false when a process failed or printed fewer games than asked
    // (the messages say which), with the games that did finish still in `out`.
    static bool Play(const BotRun& run, std::vector<BotGame>& out,
                     std::vector<std::string>& errors);
};

}  // namespace tools
