/*
 * Steps through the pages of a tutorial, one child object at a time. StartTutorial picks the
 * preset and shows the first page; from then on each page's completion event calls ShowPage again,
 * until no page is left and the node is destroyed. currentPageIndex_ carries the position between
 * these calls.
 */
#include "session/Tutorial.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "session/TutorialPage.h"
#include "session/TutorialPreset.h"

namespace game {

// currentPageIndex_ is not reset here, so each tutorial needs a fresh object, which
// TutorialLauncher makes.
void Tutorial::StartTutorial(const std::string& tutorialName) {
    for (const auto& preset : tutorials) {
        if (preset && preset->name() == tutorialName) {
            tutorialName_ = tutorialName;
            tutorialPages = preset->TutorialPages();
            engine::Log::Info("Tutorial {} started: {} pages", tutorialName, tutorialPages.size());
            ShowPage(nullptr, {});
            return;
        }
    }
    engine::Log::Info("No tutorial named {}; none is shown", tutorialName);
}

void Tutorial::ShowPage(engine::Object* /*sender*/, const EventArgs& /*eventArgs*/) {
    // At index 0 no page has been shown yet, so the children are left alone.
    if (currentPageIndex_ > 0)
        for (engine::Node* child : node()->children())
            engine::Destroy(child);
    // A page whose template went missing is passed over (the data checks make this rare).
    while (currentPageIndex_ < pageCount()) {
        const Preset& preset = tutorialPages[static_cast<size_t>(currentPageIndex_)];
        // The index moves on before the template is tried, so a page that fails is not tried
        // again. The new value is also the number counted from 1: index 0 of 3 shows as page 1 of
        // 3.
        const int shown = ++currentPageIndex_;
        const engine::Prefab* prefab = engine::Resources::Load(preset.tutorialPage);
        engine::Node* made = prefab ? engine::Instantiate(*prefab, node()) : nullptr;
        TutorialPage* page = made ? made->GetComponentInChildren<TutorialPage>() : nullptr;
        if (!page) {
            engine::Log::Error("Tutorial {}: page {} ({}) has no page template {}; passed over",
                               tutorialName_, shown, preset.textID, preset.tutorialPage);
            if (made)
                engine::Destroy(made);
            continue;
        }
        page->Initialize(preset.actionName, preset.repeatToComplete, preset.textID);
        page->SetProgress(shown, pageCount());
        page->TutorialComplete.AddListener(EventListener::Of(this, &Tutorial::ShowPage));
        engine::Log::Info("Tutorial {}: page {} of {} ({}, {} x {}) shown at frame {}",
                          tutorialName_, shown, pageCount(), preset.textID,
                          preset.actionName.empty() ? "OK" : preset.actionName,
                          preset.repeatToComplete, engine::Time::frameCount());
        // The loop stops at the first page that works; its completion event resumes from the
        // stored index.
        return;
    }
    engine::Log::Info("Tutorial {} finished at frame {}", tutorialName_,
                      engine::Time::frameCount());
    // Also reached at once when the preset has no pages or none of them could be made.
    engine::Destroy(node());
}

}  // namespace game
