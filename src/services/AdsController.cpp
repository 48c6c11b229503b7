/*
 * Runs the process-wide link to the rewarded-video service. Load claims the shared instance and
 * Start initialises the service; ShowRewardedAds then stores the caller's two callbacks and starts
 * a video, whose answer comes back through HandleShowResult, which calls at most one of them. The
 * callbacks are single members, so only one viewing can be pending at a time, and showing() tells
 * whether one is.
 */
#include "services/AdsController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "services/GameConstants.h"

namespace game {

const engine::Prefab& AdsController::Template() {
    static const engine::Prefab prefab{"AdsController", [](engine::Node& root) {
                                           auto* ads = root.AddComponent<AdsController>();
                                           ads->gameId = GameConstants::VideoGameId;
                                       }};
    return prefab;
}

void AdsController::Load() {
    // A duplicate leaves before touching `instance_`, so the first controller stays in charge.
    if (instance_ && instance_.get() != this) {
        engine::Destroy(node());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(node());
}

void AdsController::Start() {
    engine::RewardedVideo& service = engine::RewardedVideo::Get();
    // Without support the service is never initialised; readiness is then its own answer.
    if (service.IsSupported())
        service.Initialize(gameId, false);
}

void AdsController::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the real controller.
    if (instance_.get() == this)
        instance_.reset();
}

bool AdsController::IsRewardedAdReady() const {
    return engine::RewardedVideo::Get().IsReady(placementId);
}

void AdsController::ShowRewardedAds(std::function<void()> onWatched,
                                    std::function<void(engine::ShowResult)> onNotWatched) {
    // Set before Show, so that the state is complete whenever the answer arrives.
    showing_ = true;
    onWatched_ = std::move(onWatched);
    onNotWatched_ = std::move(onNotWatched);
    engine::RewardedVideo::Get().Show(
        placementId, [self = engine::Ref<AdsController>(this)](engine::ShowResult result) {
            if (self)
                self->HandleShowResult(result);
        });
}

void AdsController::HandleShowResult(engine::ShowResult result) {
    showing_ = false;
    // The callbacks are moved out and the members cleared before either is called, so a callback
    // may ask for another video without its new callbacks being wiped here.
    std::function<void()> onWatched = std::move(onWatched_);
    std::function<void(engine::ShowResult)> onNotWatched = std::move(onNotWatched_);
    onWatched_ = nullptr;
    onNotWatched_ = nullptr;
    switch (result) {
        case engine::ShowResult::Failed:
            engine::Log::Error("Video failed to show");
            // `onNotWatched` is empty by default, and calling an empty std::function throws.
            if (onNotWatched)
                onNotWatched(result);
            break;
        case engine::ShowResult::Skipped:
            engine::Log::Warning("The player skipped the video - DO NOT REWARD!");
            if (onNotWatched)
                onNotWatched(result);
            break;
        case engine::ShowResult::Finished:
            if (onWatched)
                onWatched();
            else
                engine::Log::Warning("A video was watched but no level is loaded to pay the bonus");
            break;
    }
}

}  // namespace game
