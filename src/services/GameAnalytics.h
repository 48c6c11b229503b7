#pragma once
// The analytics events the game reports.

#include <string>

namespace game {

class GameAnalytics {
  public:
    // The custom event "gameOvers" with the parameter "GameOver": GameOverText of the game.
    static void ReportGameOver(const std::string& scene, float score, int record, float seconds);
    // "Planet <scene>: Score =<score>; Record =<record>; Time =<seconds>", the two floats in
    // the general number format.
    static std::string GameOverText(const std::string& scene, float score, int record,
                                    float seconds);
};

}  // namespace game
