/*
 * Keeps one developer menu alive across scene changes and lets it act on whichever game is loaded.
 * Load decides whether this tool stays, Start takes the screen size and the stored frame-time
 * choice, and OnGui draws the switch and calls a handler when its button is pressed. The money,
 * score and clearing handlers look up the session controller at each press, because the one found
 * earlier may have gone with its scene.
 */
#include "diagnostics/DebuggingTool.h"

#include "core/PrefKeys.h"
#include "diagnostics/DevelopmentBuild.h"
#include "diagnostics/FPSDisplay.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/storage/Prefs.h"
#include "session/SessionCounters.h"
#include "session/UIController.h"

namespace game {

// Both refusals return before instance_ is set, so a tool that is being removed never takes the
// place of the one in use.
void DebuggingTool::Load() {
    if (!DevelopmentBuild::enabled()) {
        engine::Destroy(node());
        return;
    }
    if (DebuggingTool* other = instance_.get(); other && other != this) {
        engine::Destroy(node());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(node());
}

void DebuggingTool::Start() {
    width = engine::Input::screenWidth();
    height = engine::Input::screenHeight();
    // AddDebuggingTool has already set this; the lookup serves a tool that was put on its node
    // another way.
    if (!fPSDisplay)
        fPSDisplay = GetComponent<FPSDisplay>();
    if (fPSDisplay)
        fPSDisplay->SetEnabled(PrefKeys::FPSenabled.Get() != 0);
}

void DebuggingTool::OnGui() {
    using engine::ImmediateGui;
    // The depth is put back at the end, so that whatever draws after this keeps its own.
    const int depth = engine::Gui::depth();
    engine::Gui::SetDepth(FPSDisplay::kOverlayDepth);
    ImmediateGui::SetFontSize(32.0f);
    // Centres the 400-pixel menu: on a screen 1920 wide it starts at 760 and ends at 1160.
    const float left = static_cast<float>(width / 2 - 200);
    showMenu = ImmediateGui::Toggle({left, 100, 400, 100}, showMenu, "Debugging Tools");
    if (showMenu) {
        ImmediateGui::BeginWindow(0, {left, 200, 400, 600}, "Debugging Window");
        if (ImmediateGui::Button({10, 40, 380, 40}, "Add money"))
            AddMoney(100);
        if (ImmediateGui::Button({10, 90, 380, 40}, "Add score"))
            AddScore(50);
        if (ImmediateGui::Button({10, 140, 380, 40}, "Clear All Saves"))
            ClearSaves();
        if (ImmediateGui::Button({10, 190, 380, 40}, "Show/Hide FPS"))
            ShowHideFPS();
        ImmediateGui::EndWindow();
    }
    engine::Gui::SetDepth(depth);
}

UIController* DebuggingTool::FindController() {
    // The tool outlives scenes: the controller of the scene loaded now, asked for at each use.
    uiController.reset();
    if (engine::Application* app = engine::Application::instance())
        if (engine::Scene* s = app->scene())
            uiController = s->FindObjectOfType<UIController>();
    return uiController.get();
}

void DebuggingTool::AddMoney(int count) {
    // A scene without a controller and a controller without counters both end in the log line.
    if (UIController* ui = FindController(); ui && ui->counters)
        ui->counters->AddMoney(static_cast<float>(count));
    else
        engine::Log::Info("Debugging tools: no game in this scene to add money to");
}

void DebuggingTool::AddScore(int count) {
    if (UIController* ui = FindController(); ui && ui->counters)
        ui->counters->AddScore(static_cast<float>(count));
    else
        engine::Log::Info("Debugging tools: no game in this scene to add score to");
}

void DebuggingTool::ClearSaves() {
    // The game ends first: its game over stores a record and the money, which go too.
    if (UIController* ui = FindController())
        ui->GameOver();
    // The stored "FPSenabled" goes as well, but the line on screen is not switched here.
    engine::Prefs::DeleteAll();
    engine::Log::Info("Debugging tools: every stored preference was cleared");
}

void DebuggingTool::ShowHideFPS() {
    if (!fPSDisplay)
        return;
    // Flips what is on screen rather than the stored number, so a press still works after the
    // preferences were cleared.
    const bool show = !fPSDisplay->enabled();
    fPSDisplay->SetEnabled(show);
    PrefKeys::FPSenabled.Set(show ? 1 : 0);
}

engine::Node* AddDebuggingTool(engine::Scene& scene) {
    engine::Node* node = scene.CreateNode("DebuggingTool");
    auto* tool = node->AddComponent<DebuggingTool>();
    tool->fPSDisplay = node->AddComponent<FPSDisplay>();
    return node;
}

}  // namespace game
