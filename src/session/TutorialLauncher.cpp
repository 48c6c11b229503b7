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
    ResumeTutorialWithDelay(name, 0, delay);
}

void TutorialLauncher::ResumeTutorialWithDelay(const std::string& name, int firstPage,
                                               float delay) {
    if (tutorial_)
        engine::Destroy(tutorial_.get());
    pending_ = firstPage;
    StartSequence(OfferAfter(name, firstPage, delay));
}

engine::Sequence TutorialLauncher::OfferAfter(std::string name, int firstPage, float delay) {
    co_await engine::Seconds(delay);
    if (Paused()) {
        while (Paused())
            co_await engine::NextFrame();
        co_await engine::Seconds(1.0f);
    }
    CreateTutorial(name, firstPage);
}

void TutorialLauncher::CreateTutorial(const std::string& name, int firstPage) {
    pending_ = -1;
    // The tutorial's pages come as a template of their own; a build without it offers none.
    if (!engine::Resources::Has(kTemplate))
        return;
    const engine::Prefab* prefab = engine::Resources::Load(kTemplate);
    engine::Node* parent = uiController ? uiController->node() : node();
    engine::Node* made = engine::Instantiate(*prefab, parent);
    tutorial_ = made;
    if (auto* start = made->GetComponentInChildren<TutorialStart>()) {
        if (firstPage > 0)
            start->ResumeTutorial(name, firstPage);
        else
            start->StartTutorial(name);
        return;
    }
    engine::Log::Warning("{} has no tutorial component; tutorial {} not started", kTemplate, name);
}

std::optional<int> TutorialLauncher::PageInProgress() const {
    if (pending_ >= 0)
        return pending_;
    const engine::Node* made = tutorial_.get();
    const TutorialStart* tutorial = made ? made->GetComponentInChildren<TutorialStart>() : nullptr;
    return tutorial ? tutorial->PageInProgress() : std::nullopt;
}

}  // namespace game
