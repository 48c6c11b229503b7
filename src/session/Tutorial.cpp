/*
 * Runs a tutorial as a chain of pages driven by one index, which counts the pages already taken
 * and so points at the next one. Starting or resuming copies the matching preset's pages, sets the
 * index and calls ShowPage once. From then on each page's completion event calls ShowPage again,
 * until the index reaches the page count. PageInProgress turns the same index back into the page
 * to resume from.
 */
#include "session/Tutorial.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "session/TutorialPage.h"
#include "session/TutorialPreset.h"

namespace game {

void Tutorial::StartTutorial(const std::string& tutorialName) {
    ResumeTutorial(tutorialName, 0);
}

void Tutorial::ResumeTutorial(const std::string& tutorialName, int firstPage) {
    for (const auto& preset : tutorials) {
        if (preset && preset->name() == tutorialName) {
            tutorialName_ = tutorialName;
            tutorialPages = preset->TutorialPages();
            // With 7 pages, a firstPage of 9 becomes 7, so ShowPage skips its loop and finishes at
            // once; a negative one becomes 0.
            currentPageIndex_ = std::clamp(firstPage, 0, pageCount());
            if (currentPageIndex_ == 0)
                engine::Log::Info("Tutorial {} started: {} pages", tutorialName,
                                  tutorialPages.size());
            else
                engine::Log::Info("Tutorial {} goes on from page {} of {}", tutorialName,
                                  currentPageIndex_ + 1, tutorialPages.size());
            ShowPage(nullptr, {});
            return;
        }
    }
    // The object stays in place here; if it never ran a tutorial, its index is still 0 and
    // PageInProgress reports nothing.
    engine::Log::Info("No tutorial named {}; none is shown", tutorialName);
}

// With page 2 of 7 on screen the index is 2 and the result is 1; once that page is completing the
// result is 2. The last page while completing gives nothing, as no page is left to resume.
std::optional<int> Tutorial::PageInProgress() const {
    if (finished_ || currentPageIndex_ == 0)
        return std::nullopt;
    // A page whose action is done and that only waits to complete counts as seen.
    const TutorialPage* page = node()->GetComponentInChildren<TutorialPage>();
    if (page && page->completing())
        return currentPageIndex_ < pageCount() ? std::optional<int>(currentPageIndex_)
                                               : std::nullopt;
    // The next page to show is one past the page in progress.
    return currentPageIndex_ - 1;
}

void Tutorial::ShowPage(engine::Object* /*sender*/, const EventArgs& /*eventArgs*/) {
    // At index 0 no page has been made yet, so nodes the template may hold survive; a resume from
    // a later page clears them too.
    if (currentPageIndex_ > 0)
        for (engine::Node* child : node()->children())
            engine::Destroy(child);
    // A page whose template went missing is passed over (the data checks make this rare).
    while (currentPageIndex_ < pageCount()) {
        const Preset& preset = tutorialPages[static_cast<size_t>(currentPageIndex_)];
        // The index moves on before the template is loaded, so the continue below reaches the next
        // page instead of retrying this one forever.
        const int shown = ++currentPageIndex_;
        const engine::Prefab* prefab = engine::Resources::Load(preset.tutorialPage);
        engine::Node* made = prefab ? engine::Instantiate(*prefab, node()) : nullptr;
        TutorialPage* page = made ? made->GetComponentInChildren<TutorialPage>() : nullptr;
        if (!page) {
            engine::Log::Error("Tutorial {}: page {} ({}) has no page template {}; passed over",
                               tutorialName_, shown, preset.textID, preset.tutorialPage);
            // Without this, a template that lacks a TutorialPage would leave its node under the
            // tutorial beside the next page.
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
        return;
    }
    // Also reached when the remaining pages were all passed over, so a tutorial with no usable
    // page still ends.
    finished_ = true;
    engine::Log::Info("Tutorial {} finished at frame {}", tutorialName_,
                      engine::Time::frameCount());
    engine::Destroy(node());
}

}  // namespace game
