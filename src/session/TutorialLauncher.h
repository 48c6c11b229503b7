#pragma once
// Offers a tutorial over the running level: the tutorial counts as offered (its preference is
// written) the moment its timer starts, and the tutorial object is made from the template
// "Tutorial/Tutorial" once the delay has passed and play runs. It can go on with a tutorial
// from a later page too (the pages a game's end left unseen), and says which page is in
// progress. Sits on the session controller's node, under which the tutorial object is made.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class TutorialLauncher : public engine::Component {
  public:
    // The resource the tutorial object is made from.
    static constexpr const char* kTemplate = "Tutorial/Tutorial";

    // Takes the session controller of its node unless the scene set one.
    void Load() override;

    // Writes the preference `name` = 1, removes a tutorial already in the scene, waits `delay`
    // seconds and then, as soon as play runs (one more second when it had to wait for that),
    // makes the tutorial.
    void StartTutorialWithDelay(const std::string& name, float delay);
    // The same for the tutorial `name` from page `firstPage` on (from 0), without writing its
    // preference (it was offered before).
    void ResumeTutorialWithDelay(const std::string& name, int firstPage, float delay);
    // Makes the tutorial object under the controller's node and starts the tutorial `name`
    // (from page `firstPage`); nothing when the game has no tutorial template.
    void CreateTutorial(const std::string& name, int firstPage = 0);

    // The page (from 0) of a tutorial that has not finished: the page shown or waiting for its
    // action, or the first page to show when the timer still runs; nothing when no tutorial is
    // under way.
    std::optional<int> PageInProgress() const;

    // The tutorial object made last, while it exists.
    engine::Node* tutorial() const { return tutorial_.get(); }

    engine::Ref<UIController> uiController;

  private:
    engine::Sequence OfferAfter(std::string name, int firstPage, float delay);
    bool Paused() const;

    engine::Ref<engine::Node> tutorial_;
    // The first page of a tutorial whose timer runs, -1 when none does.
    int pending_ = -1;
};

}  // namespace game
