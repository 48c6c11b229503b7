#pragma once
// What the well asks of the game session around it: whether play is paused, the score and money
// it earns, the clock it shows, the end of the game, the next-piece preview, and where floating
// texts hang; and what a saved game keeps of the session (its earnings). Core owns this interface
// so that the field, the falling piece and the generator never depend on the session's screens; the
// level's session controller implements it and the scene registry hands it out. Tests use a small
// double.

#include <memory>
#include <string>

#include "core/BlockColor.h"

namespace engine {
class Material;
class Node;
struct Prefab;
}  // namespace engine

namespace game {

class PlaySession {
  public:
    virtual ~PlaySession() = default;

    // True while play is stopped (touch-to-play, pause menu, game over): pieces, camera turns
    // and the clock wait.
    virtual bool Pause() const = 0;
    // Adds to the score (landed cubes, cleared layers, bomb and magnet kills).
    virtual void AddScore(float scoradd) = 0;
    // Adds money for cleared layers, raised by the player's and the level's multipliers.
    virtual void AddMoneyWithBonuses(float moneyadd) = 0;
    // What AddMoneyWithBonuses(moneyadd) pays in this session.
    virtual float MoneyWithBonuses(float moneyadd) const = 0;
    // Shows the remaining time.
    virtual void SetTimeToEnd(float time) = 0;
    // Ends the game (clock at zero or a piece sticking out of the well).
    virtual void GameOver() = 0;
    // Shows the next piece: an inert copy of `Brick`, every cube given `mat` and `mesh` (and
    // `color` when colorizable) when a material is given.
    virtual void NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                           std::shared_ptr<engine::Material> mat, const std::string& mesh) = 0;
    // The node floating texts over the well are made under (the play screen's canvas).
    virtual engine::Node* FloatingTextParent() = 0;

    // What a game has earned so far, as a saved game keeps it: the score the counter runs
    // towards and the money of this game.
    struct Earnings {
        float score = 0.0f;
        float money = 0.0f;
    };
    virtual Earnings GameEarnings() const = 0;
    // Puts back the earnings of a saved game being resumed.
    virtual void RestoreEarnings(const Earnings& earned) = 0;
};

}  // namespace game
