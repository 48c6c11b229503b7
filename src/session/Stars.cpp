/*
 * Lights stars by comparing a score with thresholds and passes the same thresholds on for display.
 * The rating is kept nowhere but in the active flags of the star nodes.
 */
#include "session/Stars.h"

#include <functional>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "session/StarsRequired.h"

namespace game {

void Stars::InitializeStar(float score, const std::vector<float>& starHighscore) {
    if (starHighscore.size() < stars.size())
        engine::Log::Warning("Stars: {} star thresholds for {} stars; the rest stay off",
                             starHighscore.size(), stars.size());
    // With thresholds 100, 200 and 300, a score of 250 lights two stars. Unreached stars are
    // switched off explicitly, so a repeated call leaves none from before.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Node* star = stars[i].get())
            star->SetActive(i < starHighscore.size() && score >= starHighscore[i]);
    if (starsRequired)
        starsRequired->InitializeRequired(starHighscore);
}

void Stars::SetAlpha(float alpha) {
    // A std::function because the lambda has to call itself by name.
    std::function<void(engine::Node*)> visit = [&](engine::Node* n) {
        for (engine::Image* img : n->GetComponents<engine::Image>())
            img->SetAlpha(alpha);
        for (engine::Node* child : n->children())
            visit(child);
    };
    visit(node());
}

int Stars::earned() const {
    int lit = 0;
    for (const auto& star : stars)
        if (star && star->activeSelf())
            ++lit;
    return lit;
}

}  // namespace game
