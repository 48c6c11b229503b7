#pragma once
// The daily well's result as a text to share: the date, the planet, the score, the stars, the
// layers cleared, a small picture of the well's height profile, and the streak of days played in
// a row with the best streak, in the player's language.

#include <string>

#include "core/DailyProgress.h"
#include "core/WellModel.h"

namespace game {

class DailyShare {
  public:
    // The well seen from the front as one glyph a column along its width: the highest cube in
    // the column's row from front to back, in eight steps from "▁" to "█" over the well's
    // height; "·" where the row is empty.
    static std::string Profile(const WellModel& well);
    // "★★☆" for 2 of 3 stars.
    static std::string Stars(int stars);
    // The text to share for `result`, with the streak and best streak to show.
    static std::string Line(const DailyProgress::Result& result, int streak, int bestStreak);
};

}  // namespace game
