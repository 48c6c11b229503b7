/*
 * Sends a game's result as one custom event, with all values packed into a single text parameter.
 */
#include "services/GameAnalytics.h"

#include "lang/NumberText.h"
#include "platform/services/Analytics.h"

namespace game {

void GameAnalytics::ReportGameOver(const std::string& scene, float score, int record,
                                   float seconds) {
    engine::Analytics::Get().CustomEvent(
        "gameOvers", {{"GameOver", GameOverText(scene, score, record, seconds)}});
}

std::string GameAnalytics::GameOverText(const std::string& scene, float score, int record,
                                        float seconds) {
    // The record is an integer and skips NumberText: 120 gives "Record =120", with no space after
    // the sign.
    return "Planet " + scene + ": Score =" + NumberText::General(score) +
           "; Record =" + std::to_string(record) + "; Time =" + NumberText::General(seconds);
}

}  // namespace game
