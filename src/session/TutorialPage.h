#pragma once
// One page of a running tutorial. It opens over the play screen and pauses the game while the
// player reads its instruction; the OK button resumes play and hides the page, which goes on
// counting the events of the bus named by its action (counted from the moment the page was
// prepared, so an action done before OK counts too). Once the count is reached it waits its
// delay in real seconds - longer when the game is paused then, until play runs again and one
// more second has passed - and announces TutorialComplete. After a game over the game stays
// paused, so a page waiting then never completes.
//
// The page template sets the delay, the text widget and the pointers: arrows that show the
// on-screen controls the page talks about, placed over the first active node of each name.

#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class TutorialPage : public engine::Component {
  public:
    // Stores the action and its count, shows the text "Tutorial"/`MainTextID` and starts
    // listening to the action's event (a page without one listens to nothing).
    void Initialize(const std::string& ActionName, int RepeatCount, const std::string& MainTextID);
    // Takes the session controller from the scene registry, pauses the game and points at the
    // controls the page names.
    void Start() override;
    // A disabled or destroyed page stops listening.
    void OnDisable() override;

    // The OK button: play resumes, the page's visuals go, and a page without an action (or with
    // a count of 0) counts as done at once.
    void OkBtn();
    // Listener of the action's event: counts it, and starts the completion at the last needed one.
    void OnEventInvoke(engine::Object* sender, const EventArgs& e);
    // "2 / 7" on the page.
    void SetProgress(int page, int pages);

    // Raised once when the page is complete (sender: the page).
    GameEvent TutorialComplete;

    // Template data.
    float executionDelay = 1.5f;  // real seconds from the last needed event to completion
    engine::Ref<engine::Text> mainText;
    engine::Ref<engine::Text> progressText;
    struct Pointer {
        std::string target;  // name of the control's node on the play screen
        engine::Ref<engine::Node> arrow;
    };
    std::vector<Pointer> pointers;

    const std::string& actionName() const { return actionName_; }
    const std::string& textId() const { return textId_; }
    int amountEventRepeat() const { return amountEventRepeat_; }
    int currentEventRepeat() const { return currentEventRepeat_; }
    bool confirmed() const { return confirmed_; }
    bool completing() const { return completing_; }
    bool completed() const { return completed_; }

  private:
    engine::Sequence DelayedComplete(float delay);
    void Complete();
    bool Paused() const;
    void StopListeningToAction();
    void PlacePointers();
    EventListener Listener();

    std::string actionName_;
    std::string textId_;
    int amountEventRepeat_ = 1;
    int currentEventRepeat_ = 0;
    engine::Ref<UIController> uiController;
    bool listening_ = false;
    bool confirmed_ = false;
    bool completing_ = false;
    bool completed_ = false;
};

}  // namespace game
