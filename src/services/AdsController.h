#pragma once
// The game's one connection to the rewarded-video service: it initialises the service, says
// whether a rewarded video is ready, shows one, and reports a video watched to the end to the
// game-over screen of the scene loaded at that moment, which pays the bonus. One lives for the
// whole process: it survives scene loads, and a second one removes itself at once.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/services/RewardedVideo.h"

namespace game {

class AdsController : public engine::Component {
  public:
    // The controller of the process, or nullptr before the first level made one.
    static AdsController* instance() { return instance_.get(); }
    // The template a level's game-over screen makes the controller from when none exists yet.
    static const engine::Prefab& Template();

    // Becomes the instance and survives scene loads; removes itself when one exists already.
    void Load() override;
    // First start: initialises the service when it is supported on this device.
    void Start() override;
    void OnDestroy() override;

    bool IsRewardedAdReady() const;
    // Shows the placement's video; HandleShowResult gets how it ended. `onWatched` pays the
    // viewer: the game-over screen that asked passes its bonus, and a reply that comes after
    // that screen is gone pays nothing. `onNotWatched` hears of a video skipped or failed, so
    // that the screen that offered it can say so where the offer was.
    void ShowRewardedAds(std::function<void()> onWatched,
                         std::function<void(engine::ShowResult)> onNotWatched = {});
    // Finished pays through the viewing's `onWatched`; Skipped and Failed pay nothing, are
    // logged and go to `onNotWatched`.
    void HandleShowResult(engine::ShowResult result);

    // A viewing asked for and not yet answered.
    bool showing() const { return showing_; }

    std::string placementId = "rewardedVideo";
    std::string gameId;

  private:
    bool showing_ = false;
    std::function<void()> onWatched_;
    std::function<void(engine::ShowResult)> onNotWatched_;
    static inline engine::Ref<AdsController> instance_;
};

}  // namespace game
