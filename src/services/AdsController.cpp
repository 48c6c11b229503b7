/*
 * Keeps one controller alive across scene loads and turns each video request into a reward or a
 * message. ShowRewardedAds stores the caller's callback and passes the service a reply that leads
 * to HandleShowResult, which clears the pending state and then pays or explains. Load must have
 * settled which instance survives before others reach it through instance().
 */
#include "services/AdsController.h"

#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "services/GameConstants.h"
#include "ui/Tooltips.h"

namespace game {

const engine::Prefab& AdsController::Template() {
    static const engine::Prefab prefab{"AdsController", [](engine::Node& root) {
                                           auto* ads = root.AddComponent<AdsController>();
                                           ads->gameId = GameConstants::VideoGameId;
                                       }};
    return prefab;
}

void AdsController::Load() {
    // A duplicate leaves before touching `instance_`, so the first controller stays registered.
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
    // A duplicate being destroyed must not clear the reference to the surviving controller.
    if (instance_.get() == this)
        instance_.reset();
}

bool AdsController::IsRewardedAdReady() const {
    return engine::RewardedVideo::Get().IsReady(placementId);
}

void AdsController::ShowRewardedAds(std::function<void()> onWatched) {
    // Both fields are set before Show, so a reply given inside that call already finds them.
    showing_ = true;
    onWatched_ = std::move(onWatched);
    engine::RewardedVideo::Get().Show(
        placementId, [self = engine::Ref<AdsController>(this)](engine::ShowResult result) {
            if (self)
                self->HandleShowResult(result);
        });
}

void AdsController::HandleShowResult(engine::ShowResult result) {
    showing_ = false;
    // The callback is taken out and the state cleared before it runs, so a callback that asks for
    // another video does not have its new request wiped afterwards.
    std::function<void()> onWatched = std::move(onWatched_);
    onWatched_ = nullptr;
    switch (result) {
        case engine::ShowResult::Failed:
            engine::Log::Error("Video failed to show");
            Tooltips::Say(AutoLang::getText(LangKeys::TooltipsVideoNotReady), 3.0f);
            break;
        case engine::ShowResult::Skipped:
            engine::Log::Warning("The player skipped the video - DO NOT REWARD!");
            Tooltips::Say(AutoLang::getText(LangKeys::TooltipsVideoSkipped), 3.0f);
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
