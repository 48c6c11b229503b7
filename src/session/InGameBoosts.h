#pragma once
// What the session controller asks of the level's in-game boosts: the money multiplier's bonus
// and the end of a game's count of boost uses. The session owns this interface so that it never
// depends on the boost shop's subsystem; the level's boost controller implements it and the
// level scene hands it to the session.

namespace game {

class InGameBoosts {
  public:
    virtual ~InGameBoosts() = default;

    // What the "MoneyMultiplier" boost adds to the session's money multiplier: its divider times
    // its level (0 when the catalogue has no such boost).
    virtual float MoneyMultiplierBonus() const = 0;
    // A game of the level ends (restart, game over): its count of boost uses goes back to 0.
    virtual void ResetUseCount() = 0;
};

}  // namespace game
