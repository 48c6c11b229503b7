#pragma once
// The built-in player bot. It plays through the session controller's commands, like a player's
// touches: it starts play, plans each piece over every reachable placement (turns x positions,
// simulating the drop), steers the piece there one command at a time at the pace of its skill,
// drops it, and after a game over plays again until it has finished the games it was asked for,
// then asks the app to quit. One JSON line per finished game goes to stdout.
//
// Its choices draw from a random sequence of its own, seeded from the run's seed: the game's
// sequence is the same whether the bot plays or a replay issues its recorded commands.

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bot/PlacementSearch.h"
#include "bot/PlayCommand.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class Block;
class UIController;

struct AutoPlayConfig {
    bool enabled = false;
    float skill = 0.7f;        // 0..1: how well and how fast the bot plays (BotSkill)
    int games = 1;             // games to play before quitting; 0 or less: no limit
    bool quitWhenDone = true;  // false: stay on the last game-over screen instead of quitting
    // Buys boosts between games as a sensible player would (through the catalogue's purchases,
    // with the money earned) and uses the selected ones in play when the well calls for it.
    bool shop = false;
};

// What a skill from 0 to 1 means for the bot, as it does for a player: how long it looks at a new
// piece before its first command and between commands, how often it also weighs the piece in
// the preview, and how often it places a piece badly: it misjudges the place (one of the next
// best it sees) or fumbles the commands (the piece ends one move or turn off the place).
struct BotSkill {
    float think = 0.0f;      // game seconds before the first command on a piece
    float command = 0.0f;    // game seconds before each further command
    float lookahead = 0.0f;  // share of pieces planned with the next piece in view
    float slip = 0.0f;       // share of pieces put in one of the next best places
    int slipChoices = 1;     // how many of the best places such a slip chooses among
    float fumble = 0.0f;     // share of pieces that end one step off the place chosen
    // How the bot weighs a well: a novice hardly sees the holes it leaves under overhangs.
    SearchWeights weights;

    static BotSkill Of(float skill);
};

// What the bot reports for one finished game.
struct AutoPlayResult {
    std::string level;
    int score = 0;
    int layers = 0;
    float money = 0.0f;
    int pieces = 0;
    float seconds = 0.0f;
    std::string end;  // "time" or "overflow"; "left" for a game still running when the run ends
    // With the shop: boosts used in the game, what was bought after it and the balance left.
    bool shop = false;
    int boostsUsed = 0;
    float video = 0.0f;  // the video's bonus, when one was watched
    std::vector<std::string> bought;
    float balance = 0.0f;

    // The result of the game the session controller has just ended.
    static AutoPlayResult Of(const UIController& ui);
    std::string ToJson() const;
};

class AutoPlayer : public engine::Component {
  public:
    explicit AutoPlayer(AutoPlayConfig config = {});

    void Update() override;

    const AutoPlayConfig& config() const { return config_; }
    const BotSkill& skill() const { return skill_; }
    const std::vector<AutoPlayResult>& results() const { return results_; }
    int gamesFinished() const { return static_cast<int>(results_.size()); }

    // Where finished games are reported (stdout by default; tests collect them instead).
    std::function<void(const AutoPlayResult&)> onGameOver;
    // Told of each command just before it is given (a replay records them).
    std::function<void(PlayCommand, std::int32_t arg)> onCommand;

  private:
    void Issue(UIController& ui, PlayCommand command, std::int32_t arg = 0);
    void Reset();
    bool Wait();
    void Play(UIController& ui);
    bool ReadWell(WellModel& well) const;
    bool ReadPiece(PieceModel& piece) const;
    bool Plan(const WellModel& well, const PieceModel& piece);
    // The piece in the preview as it would hang over `well`; false when there is none to see.
    bool ReadNextPiece(const WellModel& well, const PieceModel& current, PieceModel& next) const;
    void FinishGame(UIController& ui);
    // Uses a boost when the well calls for it: the magnet on a high stack, the bomb where it
    // blasts many cubes, whatever is left in the last seconds. True when one was used.
    bool UseBoost(UIController& ui, const WellModel& well);
    // The bomb's plan: the reachable placement whose blast takes the most cubes.
    void AimBomb(const WellModel& well, std::vector<Placement>& all) const;
    // Buys what the money allows, in the order a sensible player would.
    void Shop(UIController& ui, AutoPlayResult& r);

    AutoPlayConfig config_;
    BotSkill skill_;
    std::mt19937 random_;
    std::vector<AutoPlayResult> results_;
    engine::Ref<UIController> ui_;
    engine::Ref<Block> piece_;
    std::vector<PlanStep> plan_;
    size_t step_ = 0;
    PieceModel expected_;
    bool planned_ = false;
    bool dropped_ = false;
    bool reported_ = false;
    bool quitting_ = false;
    float wait_ = 0.0f;
    bool thought_ = false;  // the look at the current piece is over
    int replans_ = 0;
    int boostsUsed_ = 0;
    // The game over seen, its result held while a video plays.
    bool captured_ = false;
    bool watching_ = false;
    float videoFrom_ = 0.0f;
    AutoPlayResult pending_;
};

// Puts a bot on a node that survives scene loads, when `config.enabled`.
AutoPlayer* InstallAutoPlayer(engine::Application& app, const AutoPlayConfig& config);

}  // namespace game
