#pragma once
// The templates of the tutorial in the resource table: the tutorial object "Tutorial/Tutorial",
// which runs every tutorial loaded from the data, and the page templates the tutorial files name.
// A page is a panel over the play screen with the instruction, the page count and an OK button;
// the screen behind it is dimmed and the page's arrows show the controls it talks about:
//   "Tutorial/Page"        the panel alone
//   "Tutorial/PageRoll"    an arrow over the rotation buttons
//   "Tutorial/PageCamera"  arrows over both camera-turn buttons
//   "Tutorial/PageDrop"    an arrow over the quick-drop button
// Each page completes 1.5 real seconds after the player has done what it asks. Its OK button
// takes a tap, and Enter, Space or a controller's A.

#include <string>
#include <vector>

namespace game {

class TutorialTemplates {
  public:
    static constexpr const char* kTutorial = "Tutorial/Tutorial";
    static constexpr float kExecutionDelay = 1.5f;
    // Seconds a page is up before a confirm key (Enter, Space, A) takes its OK button.
    static constexpr float kConfirmDelay = 0.5f;

    // Registers the tutorial object and every page template (again: replaces them).
    static void Register();
    static bool IsPageTemplate(const std::string& path);
    static std::vector<std::string> PageTemplates();
};

}  // namespace game
