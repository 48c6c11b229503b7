/*
 * Sorts finished bot games into planet and skill cells and turns each cell into score, time and
 * money figures, then into a text table. Add files a game under its cell, and Figures computes
 * that cell afresh from the stored games on each call, so nothing needs refreshing after an Add.
 * GamesToEarn and both render steps build on Figures. The order of the planet list carries
 * meaning: each planet after the first is paid for, and its record reached, on the one before it.
 */
#include "BalanceReport.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tools {

namespace {

// Same order as Cell::score and as the p10 to p90 columns of RenderPlanet; the three must change
// together.
constexpr double kShares[5] = {0.10, 0.25, 0.50, 0.75, 0.90};

// Gives Percentile the ascending order it needs. `value` is a plain function pointer, so only
// lambdas without captures fit.
std::vector<double> Sorted(const std::vector<BotGame>& games, double (*value)(const BotGame&)) {
    std::vector<double> v;
    v.reserve(games.size());
    for (const BotGame& g : games)
        v.push_back(value(g));
    std::sort(v.begin(), v.end());
    return v;
}

// Rounded to whole percents, so 0.456 gives 46% and a rare but real 0.004 shows as 0%.
std::string Percent(double share) {
    return fmt::format("{:.0f}%", 100.0 * share);
}

// "a / b / c" of one figure at every skill.
template <typename F>
std::string PerSkill(const std::vector<float>& skills, F figure) {
    // `figure` must return a std::string: the separator is a C string, and the plus needs a string
    // on one side.
    std::string out;
    for (size_t s = 0; s < skills.size(); ++s)
        out += (s ? " / " : "") + figure(skills[s]);
    return out;
}

// A part of a game still has to be played, so 2.1 shows as 3. Negative values are the mark for
// "cannot be earned" and show as a dash.
std::string Games(double games) {
    if (games < 0.0)
        return "-";
    return fmt::format("{}", static_cast<long>(std::ceil(games)));
}

}  // namespace

// Checks every field before it writes the first one, so `out` is untouched when the line is
// refused. `error` may be null.
bool BotGame::Parse(std::string_view line, float skill, BotGame& out, std::string* error) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an
    // object, so the check below covers it too.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why + ": " + std::string(line);
        return false;
    };
    if (!j.is_object())
        return fail("not a JSON object");
    // Reading a field as the wrong type would throw, hence the type checks up front. A fraction
    // passes as a number and is cut for the int fields: 12.7 becomes 12.
    for (const char* key : {"score", "layers", "money", "pieces", "seconds"})
        if (!j.contains(key) || !j[key].is_number())
            return fail(std::string("no number \"") + key + "\"");
    for (const char* key : {"level", "end"})
        if (!j.contains(key) || !j[key].is_string())
            return fail(std::string("no text \"") + key + "\"");
    out.level = j["level"].get<std::string>();
    // The skill comes from the caller; a "skill" field in the line, such as ToJson writes, is not
    // read.
    out.skill = skill;
    out.score = j["score"].get<int>();
    out.layers = j["layers"].get<int>();
    out.money = j["money"].get<float>();
    out.pieces = j["pieces"].get<int>();
    out.seconds = j["seconds"].get<float>();
    out.end = j["end"].get<std::string>();
    return true;
}

// Doubled braces are fmt's way to print single ones. Seconds keep two decimals, so a game read
// back can differ slightly in length.
std::string BotGame::ToJson() const {
    return fmt::format(
        "{{\"level\":\"{}\",\"skill\":{},\"score\":{},\"layers\":{},\"money\":{},"
        "\"pieces\":{},\"seconds\":{:.2f},\"end\":\"{}\"}}",
        level, skill, score, layers, money, pieces, seconds, end);
}

// Needs ascending input. For {10, 20, 30, 40} and p = 0.5 the position is 0.5 * 3 = 1.5, halfway
// between 20 and 30, so the result is 25.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0.0;
    const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    // At p = 1 `below` is already the last index; the limit keeps `above` from running past the
    // end.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double t = at - static_cast<double>(below);
    return sorted[below] + t * (sorted[above] - sorted[below]);
}

BalanceReport::BalanceReport(std::vector<game::LevelInShop> planets,
                             std::vector<game::SkinSetData> skins, std::vector<float> skills)
    : planets_(std::move(planets)), skins_(std::move(skins)), skills_(std::move(skills)) {
    // Sized from the members because the parameters have been moved from by now. Add and Figures
    // index this grid without growing it.
    games_.assign(planets_.size(), std::vector<std::vector<BotGame>>(skills_.size()));
}

int BalanceReport::PlanetIndex(const std::string& level) const {
    for (size_t p = 0; p < planets_.size(); ++p)
        if (planets_[p].sceneName == level)
            return static_cast<int>(p);
    return -1;
}

// Compared with a tolerance, since a skill may have gone through text or arithmetic on its way
// here. Skills closer together than 0.0001 would all land on the first of them.
int BalanceReport::SkillIndex(float skill) const {
    for (size_t s = 0; s < skills_.size(); ++s)
        if (std::abs(skills_[s] - skill) < 1e-4f)
            return static_cast<int>(s);
    return -1;
}

void BalanceReport::Add(const BotGame& game) {
    const int p = PlanetIndex(game.level);
    const int s = SkillIndex(game.skill);
    if (p < 0 || s < 0) {
        ++ignored_;
        return;
    }
    games_[static_cast<size_t>(p)][static_cast<size_t>(s)].push_back(game);
}

// An unknown planet or skill and a cell without games both return the zeroed Cell early, so the
// divisions by `n` below never meet zero.
BalanceReport::Cell BalanceReport::Figures(const std::string& level, float skill) const {
    Cell c;
    const int p = PlanetIndex(level);
    const int s = SkillIndex(skill);
    if (p < 0 || s < 0)
        return c;
    const std::vector<BotGame>& games = games_[static_cast<size_t>(p)][static_cast<size_t>(s)];
    if (games.empty())
        return c;
    const game::LevelSettingData& level_ = planets_[static_cast<size_t>(p)].levelSetting;
    c.games = static_cast<int>(games.size());
    const double n = static_cast<double>(games.size());

    const std::vector<double> scores =
        Sorted(games, [](const BotGame& g) { return static_cast<double>(g.score); });
    for (int i = 0; i < 5; ++i)
        c.score[i] = Percentile(scores, kShares[i]);
    // A planet with fewer than three thresholds leaves the remaining shares at 0. With scores 100,
    // 200, 300, 400 and a threshold of 300, the share is 2 / 4 = 0.5.
    for (size_t star = 0; star < 3 && star < level_.starsHighscore.size(); ++star) {
        // A score equal to the threshold earns the star, as on the game-over screen.
        const double t = level_.starsHighscore[star];
        c.starShare[star] = static_cast<double>(std::count_if(scores.begin(), scores.end(),
                                                              [&](double v) { return v >= t; })) /
                            n;
    }
    const std::vector<double> minutes =
        Sorted(games, [](const BotGame& g) { return static_cast<double>(g.seconds) / 60.0; });
    c.minutesMedian = Percentile(minutes, 0.5);
    c.minutesP90 = Percentile(minutes, 0.9);
    c.layersMedian = Percentile(
        Sorted(games, [](const BotGame& g) { return static_cast<double>(g.layers); }), 0.5);
    double money = 0.0, totalMinutes = 0.0;
    int overflow = 0;
    for (const BotGame& g : games) {
        money += g.money;
        totalMinutes += g.seconds / 60.0;
        overflow += g.end == "overflow" ? 1 : 0;
    }
    c.moneyMean = money / n;
    // Total money over total time, so long games weigh more: 30 earned in 1 minute and 30 in 3
    // minutes make 15 a minute, not the 20 that averaging the two rates would give.
    c.moneyPerMinute = totalMinutes > 0.0 ? money / totalMinutes : 0.0;
    c.overflowShare = overflow / n;
    // The last planet has no next record to reach, so its share stays 0.
    if (static_cast<size_t>(p) + 1 < planets_.size()) {
        const double record = planets_[static_cast<size_t>(p) + 1].openRecord;
        c.recordShare = static_cast<double>(std::count_if(scores.begin(), scores.end(),
                                                          [&](double v) { return v >= record; })) /
                        n;
    }
    return c;
}

// The result is not rounded: a price of 1000 at a mean of 300 gives 3.33, and callers round up.
// The price is tested first, so a free item costs 0 games even where none were played.
double BalanceReport::GamesToEarn(double price, const std::string& from, float skill) const {
    if (price <= 0.0)
        return 0.0;
    const Cell c = Figures(from, skill);
    if (c.moneyMean <= 0.0)
        return -1.0;
    return price / c.moneyMean;
}

std::string BalanceReport::RenderPlanet(size_t p) const {
    const game::LevelInShop& planet = planets_[p];
    const game::LevelSettingData& l = planet.levelSetting;
    std::string stars;
    for (size_t i = 0; i < l.starsHighscore.size(); ++i)
        stars += fmt::format("{}{:g}", i ? " / " : "", l.starsHighscore[i]);
    std::string out = fmt::format(
        "{}: well {}x{}x{}, clock {} s + {:g} s a layer, fall speed {:g}, money x{:g}, stars {}\n",
        planet.sceneName, l.fieldSize.x, l.fieldSize.y, l.fieldSize.z, l.startTime,
        l.layerTimeBonus, l.speedFall, l.moneyBonusMultiplier, stars);
    // The widths here repeat those of the row format in the loop; a column changed in one must be
    // changed in the other.
    out += fmt::format(
        "{:>5} {:>5} | {:>5} {:>5} {:>5} {:>5} {:>5} | {:>4} {:>4} {:>4} | {:>5} "
        "{:>5} | {:>6} | {:>6} {:>5} | {:>8}\n",
        "skill", "games", "p10", "p25", "p50", "p75", "p90", "*1", "*2", "*3", "min50", "min90",
        "layers", "money", "/min", "overflow");
    for (float skill : skills_) {
        const Cell c = Figures(planet.sceneName, skill);
        // Only the zero count is printed, so that empty figures are not mistaken for measured
        // zeros.
        if (c.games == 0) {
            out += fmt::format("{:>5.2g} {:>5} |\n", skill, 0);
            continue;
        }
        out += fmt::format(
            "{:>5.2g} {:>5} | {:>5.0f} {:>5.0f} {:>5.0f} {:>5.0f} {:>5.0f} | {:>4} {:>4} {:>4} | "
            "{:>5.1f} {:>5.1f} | {:>6.0f} | {:>6.0f} {:>5.0f} | {:>8}\n",
            skill, c.games, c.score[0], c.score[1], c.score[2], c.score[3], c.score[4],
            Percent(c.starShare[0]), Percent(c.starShare[1]), Percent(c.starShare[2]),
            c.minutesMedian, c.minutesP90, c.layersMedian, c.moneyMean, c.moneyPerMinute,
            Percent(c.overflowShare));
    }
    return out;
}

std::string BalanceReport::RenderEconomy() const {
    const std::string skills = PerSkill(skills_, [](float s) { return fmt::format("{:.2g}", s); });
    std::string out = fmt::format(
        "Games to afford, at skill {} (mean money per game, without boosts or the video bonus)\n",
        skills);
    out += fmt::format("{:<12} {:>6}  {:<26} {:<24} {:<24} {}\n", "planet", "price",
                       "needs the record", "games on the one before", "games from the start",
                       "record reached");
    // A running total per skill, carried from planet to planet. Stages of 3.33 and 2.5 games give
    // 4 and then 4 + 3 = 7, since each stage is rounded up before it is added.
    std::vector<double> fromStart(skills_.size(), 0.0);
    // Starts at the second planet because every row needs a planet before it to earn on.
    for (size_t p = 1; p < planets_.size(); ++p) {
        const game::LevelInShop& planet = planets_[p];
        const std::string& before = planets_[p - 1].sceneName;
        std::string stage, total;
        for (size_t s = 0; s < skills_.size(); ++s) {
            const double g = GamesToEarn(planet.price, before, skills_[s]);
            // A planet opens after whole games; a stage the bot cannot pay makes the rest unknown.
            fromStart[s] = (g < 0.0 || fromStart[s] < 0.0) ? -1.0 : fromStart[s] + std::ceil(g);
            stage += (s ? " / " : "") + Games(g);
            total += (s ? " / " : "") + Games(fromStart[s]);
        }
        // Taken from the planet before, because recordShare measures games against the record of
        // the next planet.
        const std::string reached =
            PerSkill(skills_, [&](float s) { return Percent(Figures(before, s).recordShare); });
        out +=
            fmt::format("{:<12} {:>6}  {:<26} {:<24} {:<24} {}\n", planet.sceneName, planet.price,
                        fmt::format("{} on {}", planet.openRecord, before), stage, total, reached);
    }
    std::string header = fmt::format("{:<12} {:>6}  ", "skin set", "price");
    for (const game::LevelInShop& planet : planets_)
        header += fmt::format("{:<24} ", "games on " + planet.sceneName);
    while (!header.empty() && header.back() == ' ')
        header.pop_back();
    out += header + "\n";
    for (const game::SkinSetData& set : skins_) {
        std::string row = fmt::format("{:<12} {:>6}  ", set.name, set.price);
        for (const game::LevelInShop& planet : planets_) {
            // Each set is priced on its own from nothing; unlike the planets above, the costs do
            // not add up down the rows.
            const std::string cell =
                set.purchased ? std::string("owned from the start")
                              : PerSkill(skills_, [&](float s) {
                                    return Games(GamesToEarn(set.price, planet.sceneName, s));
                                });
            row += fmt::format("{:<24} ", cell);
        }
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        out += row + "\n";
    }
    return out;
}

// Planets with no games still get their block, so the table keeps its shape for a partial run.
std::string BalanceReport::Render() const {
    std::string out =
        "p10..p90: score percentiles; *1 *2 *3: games reaching each star; min50 min90: game "
        "length in\nminutes (median, p90); layers: median layers cleared; money: mean money per "
        "game, /min: per\nminute played; overflow: games ended by a full well (the others by "
        "the clock)\n\n";
    for (size_t p = 0; p < planets_.size(); ++p)
        out += RenderPlanet(p) + "\n";
    out += RenderEconomy();
    return out;
}

}  // namespace tools
