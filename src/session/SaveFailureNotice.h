#pragma once
// Tells the player when progress cannot be saved, and why: a banner across the top of every
// screen, shown once each time saving starts to fail (also at start-up, when the data folder
// cannot be written), in the player's language. Play goes on; the changes of the run are kept
// in memory, and while saving fails this component asks the failing writers to try again every
// few seconds. When saving works again a short banner says so. When stored data was taken away
// under the game (a browser's site data cleared while it ran) and stored again from what the
// run holds, a banner of its own tells the player that nothing is lost.
//
// One lives for the whole run, made by the boot step; it draws in the overlay pass above all
// scenes and takes no input.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/storage/SaveHealth.h"

namespace game {

class SaveFailureNotice : public engine::Component {
  public:
    // Seconds the banners stay on screen, and between two retries while saving fails.
    static constexpr float kShowSeconds = 8.0f;
    static constexpr float kSavedAgainSeconds = 3.0f;
    static constexpr float kRetrySeconds = 5.0f;

    // The notice of the run, made (outside every scene) when there is none yet.
    static SaveFailureNotice* instance();

    void Update() override;
    void OnGui() override;
    void OnApplicationQuit() override;

    // What the banner says now (title, then the reason and the advice), empty when hidden.
    const std::string& title() const { return title_; }
    const std::string& body() const { return body_; }
    bool visible() const { return !title_.empty(); }

    // The reason shown for a fault, in the current language.
    static std::string ReasonText(engine::SaveFault fault);

  private:
    enum class Kind { Failing, SavedAgain, Restored };
    void Show(Kind kind, std::string title, std::string body, float seconds);

    unsigned toldFailures_ = 0;      // SaveHealth::failures() last told to the player
    unsigned toldRestorations_ = 0;  // SaveHealth::restorations() last told to the player
    Kind kind_ = Kind::Failing;
    bool failing_ = false;
    float hideAt_ = 0.0f;     // real time
    float nextRetry_ = 0.0f;  // real time
    std::string title_, body_;

    static inline engine::Ref<SaveFailureNotice> s_Instance;
};

}  // namespace game
