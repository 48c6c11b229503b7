#pragma once
// The three-star rating of a score against a level's star thresholds: star object i is active
// exactly when the score reaches threshold i. The thresholds themselves are shown by the
// StarsRequired next to the stars.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class StarsRequired;

class Stars : public engine::Component {
  public:
    Stars() : stars(3) {}

    // Star i is active when score >= starHighscore[i]; then the thresholds are shown. Missing
    // thresholds leave their stars off (a level has three).
    void InitializeStar(float score, const std::vector<float>& starHighscore);
    // Every image below the star node, inactive ones included, gets `alpha` (r, g, b kept).
    void SetAlpha(float alpha);

    // Stars lit by the last InitializeStar.
    int earned() const;

    std::vector<engine::Ref<engine::Node>> stars;
    engine::Ref<StarsRequired> starsRequired;
};

}  // namespace game
