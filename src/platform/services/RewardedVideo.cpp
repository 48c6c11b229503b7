/*
 * Plays the part of a video service: Show either settles how a viewing ends or leaves that to the
 * installed presenter. Both paths report through the same wrapper, which posts the result instead
 * of calling back directly. Initialize must run first, or a viewing ends as Failed.
 */
#include "platform/services/RewardedVideo.h"

#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

std::unique_ptr<RewardedVideo>& Instance() {
    static std::unique_ptr<RewardedVideo> service;
    return service;
}

// Each test starts with the local stand-in as it was made; the end of the program frees it.
const GlobalState kRewardedVideo(
    GlobalScope::Process, [] { Instance().reset(); }, [] { Instance().reset(); });

}  // namespace

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "?";
}

RewardedVideo& RewardedVideo::Get() {
    auto& service = Instance();
    if (!service)
        service = std::make_unique<LocalRewardedVideo>();
    return *service;
}

void RewardedVideo::Set(std::unique_ptr<RewardedVideo> service) {
    if (service)
        Instance() = std::move(service);
}

void LocalRewardedVideo::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    gameId_ = gameId;
    Log::Info("Rewarded video: initialised for game {}{}", gameId, testMode ? " (test mode)" : "");
}

bool LocalRewardedVideo::IsReady(const std::string& placementId) const {
    return initialized_ && ready_ && !placementId.empty();
}

void LocalRewardedVideo::Show(const std::string& placementId, Done done) {
    ++shows_;
    // Calling the wrapper moves `done` out of it into the posted function, hence `mutable`;
    // whoever holds it must call it only once.
    auto finish = [done = std::move(done)](ShowResult result) mutable {
        // Exactly once, on a later frame, like the callback of an outside service.
        Application::Post([done = std::move(done), result] {
            if (done)
                done(result);
        });
    };
    // Such a viewing is still counted in `shows_`.
    if (!IsReady(placementId) || outcome_ == Outcome::Fail) {
        finish(ShowResult::Failed);
        return;
    }
    if (!presenter_) {
        finish(outcome_ == Outcome::Skip ? ShowResult::Skipped : ShowResult::Finished);
        return;
    }
    // The presenter now owns the wrapper and may keep it until its screen closes, long after Show
    // has returned.
    presenter_(outcome_, std::move(finish));
}

}  // namespace engine
