#pragma once
// The sponsor screen: what a rewarded video is on a desktop, where there is no video service.
// It covers the whole window for a few seconds with an animated sponsor card, a countdown ring
// and, once the shortest viewing has passed, a skip button. Running to the end is a Finished
// viewing, the skip button a Skipped one. It lives on a node that survives scene loads, so its
// answer always comes, and runs on real time.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/services/RewardedVideo.h"

namespace game {

class SponsorScreen : public engine::Component {
  public:
    using Outcome = engine::LocalRewardedVideo::Outcome;

    // Builds a sponsor screen over everything and runs it; `done` gets how it ended. A forced
    // Skip skips as soon as skipping is allowed; Finish and Viewer run to the end unless the
    // player skips (Viewer only).
    static SponsorScreen* Present(Outcome forced, engine::RewardedVideo::Done done);
    // Makes Present the local video service's presenter.
    static void Install(engine::LocalRewardedVideo& service);

    void Update() override;
    // The skip button: ends the viewing as Skipped once skipping is allowed.
    void Skip();

    float duration = 5.0f;   // seconds of a whole viewing
    float skipAfter = 2.0f;  // seconds before the skip button shows
    float elapsed() const { return elapsed_; }
    bool canSkip() const { return elapsed_ >= skipAfter; }

    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Image> ring;
    engine::Ref<engine::Node> skipButton;
    engine::Ref<engine::Node> card;  // the sponsor's picture, animated
    std::vector<engine::Ref<engine::Node>> coins;

  private:
    void End(engine::ShowResult result);
    void Animate();

    Outcome forced_ = Outcome::Viewer;
    engine::RewardedVideo::Done done_;
    float elapsed_ = 0.0f;
    bool ended_ = false;
};

}  // namespace game
