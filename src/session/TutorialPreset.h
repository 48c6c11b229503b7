#pragma once
// A named tutorial: its pages in the order they are shown. The name is the name of its data file
// (data/tutorials/SimpleTutorial.json is the tutorial "SimpleTutorial") and, for the tutorial the
// game offers, the preference that records it was offered.

#include <string>
#include <vector>

#include "session/Preset.h"

namespace game {

class TutorialPreset {
  public:
    const std::string& name() const { return name_; }
    const std::vector<Preset>& TutorialPages() const { return tutorialPages; }

    TutorialPreset() = default;
    TutorialPreset(std::string name, std::vector<Preset> pages)
        : tutorialPages(std::move(pages)), name_(std::move(name)) {}

    std::vector<Preset> tutorialPages;

  private:
    std::string name_;
};

}  // namespace game
