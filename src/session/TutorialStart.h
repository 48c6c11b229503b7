#pragma once
// What the session controller asks of the tutorial object it makes from the template
// "Tutorial/Tutorial": start the tutorial of that name, from its first page or from a later one
// (the pages a game's end left unseen). The tutorial component implements it.

#include <optional>
#include <string>

namespace game {

class TutorialStart {
  public:
    virtual ~TutorialStart() = default;
    virtual void StartTutorial(const std::string& tutorialName) = 0;
    // The tutorial from page `firstPage` (from 0) on.
    virtual void ResumeTutorial(const std::string& tutorialName, int firstPage) = 0;
    // The page (from 0) shown or waiting for its action; nothing once the tutorial finished.
    virtual std::optional<int> PageInProgress() const = 0;
};

}  // namespace game
