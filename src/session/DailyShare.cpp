/*
 * Builds the parts of the daily result text and joins them. Profile turns a well into a row of
 * glyphs, Stars turns a count into three signs, and Line fills the localized sentence. Line takes
 * the profile from the result as a finished string, so it needs no well.
 */
#include "session/DailyShare.h"

#include <algorithm>

#include "core/DailyWell.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "services/GameConstants.h"

namespace game {

std::string DailyShare::Profile(const WellModel& well) {
    static const char* const kSteps[8] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    std::string out;
    // `top` only rises while the rows are scanned, so a later row is searched just above the best
    // height found so far.
    for (int i = 0; i < well.X(); ++i) {
        int top = 0;
        for (int k = 0; k < well.Z(); ++k)
            for (int j = well.Y() - 1; j >= top; --j)
                if (well.Occupied(i, j, k)) {
                    top = j + 1;
                    break;
                }
        if (top == 0) {
            out += "·";
            continue;
        }
        // Heights 1..Y onto the steps 1..8, a full column on the last.
        const int step = (top * 8 + well.Y() - 1) / well.Y();
        // In a well 12 high, a top of 1 gives (8 + 11) / 12 = 1, 6 gives 4 and 12 gives 8;
        // rounding up keeps a single cube on the first step.
        out += kSteps[std::clamp(step, 1, 8) - 1];
    }
    return out;
}

std::string DailyShare::Stars(int stars) {
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += i < stars ? "★" : "☆";
    return out;
}

std::string DailyShare::Line(const DailyProgress::Result& result, int streak, int bestStreak) {
    const std::string planet = DailyWell::Of(result.day).planet;
    return AutoLang::FillText(
        AutoLang::getText(LangKeys::MenuDailyShare),
        {AutoLang::Day(result.day.ToString()), planet.empty() ? planet : PlanetTitle(planet),
         std::to_string(result.score), Stars(result.stars), std::to_string(result.layers),
         result.profile, std::to_string(streak), std::to_string(bestStreak),
         GameConstants::ApplicationURL});
}

}  // namespace game
