#include "session/TutorialLauncher.h"

#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "session/TutorialStart.h"
#include "session/UIController.h"

namespace game {

void TutorialLauncher::Load() {
    if (!uiController)
        uiController = GetComponent<UIController>();
}

bool TutorialLauncher::Paused() const {
    return uiController && uiController->Pause();
}

void TutorialLauncher::StartTutorialWithDelay(const std::string& name, float delay) {
    // Offered from now on: a tutorial interrupted by leaving the level is not offered again.
    // The game offers only the tutorial of the simple scheme, whose flag has its stored key.
    if (name == PrefKeys::SimpleTutorial.key)
        PrefKeys::SimpleTutorial.Set(1);
    if (tutorial_)
        engine::Destroy(tutorial_.get());
    StartSequence(OfferAfter(name, delay));
}

engine::Sequence TutorialLauncher::OfferAfter(std::string name, float delay) {
    co_await engine::Seconds(delay);
    if (Paused()) {
        while (Paused())
            co_await engine::NextFrame();
        co_await engine::Seconds(1.0f);
    }
    CreateTutorial(name);
}

void TutorialLauncher::CreateTutorial(const std::string& name) {
    // The tutorial's pages come as a template of their own; a build without it offers none.
    if (!engine::Resources::Has(kTemplate))
        return;
    const engine::Prefab* prefab = engine::Resources::Load(kTemplate);
    engine::Node* parent = uiController ? uiController->node() : node();
    engine::Node* made = engine::Instantiate(*prefab, parent);
    tutorial_ = made;
    if (auto* start = made->GetComponentInChildren<TutorialStart>()) {
        start->StartTutorial(name);
        return;
    }
    engine::Log::Warning("{} has no tutorial component; tutorial {} not started", kTemplate, name);
}

}  // namespace game
