#pragma once
// The developer overlay of development builds: a "Debugging Tools" switch that opens the
// "Debugging Window" with four buttons (add money, add score, clear every stored preference,
// show or hide the frame-time line), drawn in immediate mode over the game in screen pixels.
// One tool per process: it survives scene changes, a second one removes itself, and in a build
// that is not a development build (DevelopmentBuild) it removes itself at once, so players never
// see it. Its node also carries the FPSDisplay.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Ref.h"

namespace game {

class FPSDisplay;
class UIController;

class DebuggingTool : public engine::Component {
  public:
    // Removes the tool in a player's build and when another tool exists; else keeps it for the
    // whole run.
    void Load() override;
    // Takes the screen size and the frame-time line, shown when "FPSenabled" is not 0.
    void Start() override;
    void OnGui() override;

    // The scene's session controller (looked up at each use): its counters' AddMoney.
    void AddMoney(int count);
    // Raises the running game's score; the counter runs up to it.
    void AddScore(int count);
    // Ends the running game, then deletes every stored preference.
    void ClearSaves();
    // Flips the frame-time line and stores the choice under "FPSenabled".
    void ShowHideFPS();

    // The tool of this run, while it exists.
    static DebuggingTool* instance() { return instance_.get(); }

    std::vector<engine::Ref<engine::Node>> debuggingObjects;  // scene data; not read
    engine::Ref<UIController> uiController;
    engine::Ref<FPSDisplay> fPSDisplay;
    bool showMenu = false;
    int width = 0, height = 0;                    // screen size in pixels at start
    engine::GuiRect windowRect{20, 20, 120, 50};  // not read

  private:
    UIController* FindController();

    static inline engine::Ref<DebuggingTool> instance_;
};

// A node "DebuggingTool" with the tool and its frame-time line, at the top of `scene`.
engine::Node* AddDebuggingTool(engine::Scene& scene);

}  // namespace game
