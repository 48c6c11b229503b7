#pragma once
// The tutorial object, made from the template "Tutorial/Tutorial" under the session controller's
// node when a tutorial starts. It shows the pages of one tutorial in order, each as a child made
// from the page's template; a page's TutorialComplete brings the next one, and after the last
// the tutorial object removes itself. Leaving the level ends it with the scene.

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "platform/engine/Component.h"
#include "session/Preset.h"
#include "session/TutorialStart.h"

namespace game {

class TutorialPreset;

class Tutorial : public engine::Component, public TutorialStart {
  public:
    // Takes the pages of the first tutorial named `tutorialName` and shows the first; a name
    // without a tutorial shows nothing.
    void StartTutorial(const std::string& tutorialName) override;
    // The same from page `firstPage` (from 0; one past the last shows nothing and removes the
    // tutorial).
    void ResumeTutorial(const std::string& tutorialName, int firstPage) override;
    // Removes the page shown (if any) and shows the next one, or removes the tutorial after the
    // last page. Also the listener of every page's TutorialComplete.
    void ShowPage(engine::Object* sender, const EventArgs& eventArgs);

    // The tutorials this object can run (set by the template).
    std::vector<std::shared_ptr<const TutorialPreset>> tutorials;

    const std::string& tutorialName() const { return tutorialName_; }
    // Index of the next page to show.
    int currentPageIndex() const { return currentPageIndex_; }
    // Whether every page has been shown and the last one has completed.
    bool finished() const { return finished_; }
    std::optional<int> PageInProgress() const override;
    int pageCount() const { return static_cast<int>(tutorialPages.size()); }

  private:
    std::vector<Preset> tutorialPages;
    int currentPageIndex_ = 0;
    bool finished_ = false;
    std::string tutorialName_;
};

}  // namespace game
