#pragma once
// Offers a tutorial over the running level: the tutorial counts as offered (its preference is
// written) the moment its timer starts, and the tutorial object is made from the template
// "Tutorial/Tutorial" once the delay has passed and play runs. Sits on the session
// controller's node, under which the tutorial object is made.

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
    // Makes the tutorial object under the controller's node and starts the tutorial `name`;
    // nothing when the game has no tutorial template.
    void CreateTutorial(const std::string& name);

    // The tutorial object made last, while it exists.
    engine::Node* tutorial() const { return tutorial_.get(); }

    engine::Ref<UIController> uiController;

  private:
    engine::Sequence OfferAfter(std::string name, float delay);
    bool Paused() const;

    engine::Ref<engine::Node> tutorial_;
};

}  // namespace game
