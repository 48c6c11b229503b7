#pragma once
// What the session controller asks of the tutorial object it makes from the template
// "Tutorial/Tutorial": start the tutorial of that name. The tutorial component implements it.

#include <string>

namespace game {

class TutorialStart {
  public:
    virtual ~TutorialStart() = default;
    virtual void StartTutorial(const std::string& tutorialName) = 0;
};

}  // namespace game
