#pragma once
// The rewarded-video service behind an interface: whether it works on this device, its
// initialisation, whether a placement has a video ready, and showing one with a completion
// callback that receives how the viewing ended. Results arrive later on the main thread.
//
// The local stand-in has no videos of its own: a viewing is a short sponsor screen that the game
// draws (its presenter). Readiness and the outcome can be fixed for tests: an outcome other than
// Viewer ends every viewing that way whatever the player does (Fail without showing anything).

#include <functional>
#include <memory>
#include <string>

namespace engine {

// How a viewing ended; the numbers are the service's.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* ShowResultName(ShowResult result);

class RewardedVideo {
  public:
    using Done = std::function<void(ShowResult)>;

    virtual ~RewardedVideo() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Shows the placement's video; `done` runs exactly once, on a later frame.
    virtual void Show(const std::string& placementId, Done done) = 0;

    // The process-wide service (a LocalRewardedVideo unless replaced).
    static RewardedVideo& Get();
    static void Set(std::unique_ptr<RewardedVideo> service);
};

class LocalRewardedVideo : public RewardedVideo {
  public:
    // Viewer: the player decides (watches to the end or skips); the others force the end.
    enum class Outcome { Viewer, Finish, Skip, Fail };
    // Shows the sponsor screen and calls `done` once when it closes. `forced` is the outcome
    // fixed for this run (Viewer when the player decides; never Fail).
    using Presenter = std::function<void(Outcome forced, Done done)>;

    void SetReady(bool ready) { ready_ = ready; }
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode) override;
    // Ready once initialised, unless readiness was switched off.
    bool IsReady(const std::string& placementId) const override;
    // Without a ready video, or with the outcome Fail, the viewing fails without a screen.
    // Without a presenter the viewing ends at once as the outcome says (Viewer: Finished).
    void Show(const std::string& placementId, Done done) override;

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    int shows() const { return shows_; }

  private:
    bool ready_ = true;
    Outcome outcome_ = Outcome::Viewer;
    Presenter presenter_;
    bool initialized_ = false;
    std::string gameId_;
    int shows_ = 0;
};

}  // namespace engine
