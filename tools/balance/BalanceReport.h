#pragma once
// The balance table of bot games: for every planet and bot skill the score percentiles against
// the planet's three star thresholds, the share of games that reach each star, the length of a
// game and the money it earns; then what that money buys: how many games open each planet and
// each skin set. It reads the authored planet list and skin sets, so the table always speaks of
// the data the games were played with.

#include <string>
#include <string_view>
#include <vector>

#include "core/AuthoredData.h"
#include "core/LevelInShop.h"

namespace tools {

// One finished bot game: a line the game prints with --autoplay, and the skill it played at.
struct BotGame {
    std::string level;
    float skill = 0.0f;
    int score = 0;
    int layers = 0;
    float money = 0.0f;
    int pieces = 0;
    float seconds = 0.0f;
    std::string end;  // "time" or "overflow"

    // Reads one JSON line of the game; false with the reason when it is not such a line.
    static bool Parse(std::string_view line, float skill, BotGame& out, std::string* error);
    // The game's line with the skill added.
    std::string ToJson() const;
};

// The value below which share `p` (0..1) of the sorted values lie, interpolated linearly between
// neighbours; 0 for no values.
double Percentile(const std::vector<double>& sorted, double p);

class BalanceReport {
  public:
    BalanceReport(std::vector<game::LevelInShop> planets, std::vector<game::SkinSetData> skins,
                  std::vector<float> skills);

    // Games of planets or skills the report was not made for are ignored (and counted).
    void Add(const BotGame& game);
    int ignored() const { return ignored_; }

    // The whole table as text, one block per planet, then the economy.
    std::string Render() const;

    // Figures of one planet at one skill; all 0 when no game was played there.
    struct Cell {
        int games = 0;
        double score[5] = {};  // p10, p25, p50, p75, p90
        double starShare[3] = {};
        double minutesMedian = 0.0, minutesP90 = 0.0;
        double moneyMean = 0.0, moneyPerMinute = 0.0;
        double layersMedian = 0.0;
        double overflowShare = 0.0;
        double recordShare = 0.0;  // games that reach the next planet's open record
    };
    Cell Figures(const std::string& level, float skill) const;
    // Mean games on planet `from` needed to earn `price`; 0 when it is free, -1 without money.
    double GamesToEarn(double price, const std::string& from, float skill) const;

  private:
    int PlanetIndex(const std::string& level) const;
    int SkillIndex(float skill) const;
    std::string RenderPlanet(size_t p) const;
    std::string RenderEconomy() const;

    std::vector<game::LevelInShop> planets_;
    std::vector<game::SkinSetData> skins_;
    std::vector<float> skills_;
    std::vector<std::vector<std::vector<BotGame>>> games_;  // [planet][skill]
    int ignored_ = 0;
};

}  // namespace tools
