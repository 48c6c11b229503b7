#pragma once
// One page of a tutorial, as the tutorial's data file lists it: which page template to show, the
// id of its text in the language group "Tutorial", the event of the event bus that completes it
// and how many of those events it takes.

#include <cstdint>
#include <string>

namespace game {

struct Preset {
    // Resource path of the page template ("Tutorial/Page"); it carries a TutorialPage.
    std::string tutorialPage;
    // Id of the page's text in the group "Tutorial".
    std::string textID;
    // The event that completes the page; empty for a page that completes when confirmed.
    std::string actionName;
    // Occurrences of the event that complete the page (0 or 1 for a page without an event).
    std::int32_t repeatToComplete = 0;
};

}  // namespace game
