/*
 * Reads the settings mode afresh at each call, so a scheme must be hidden before the mode changes,
 * or its node stays active.
 */
#include "session/GameControllers.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "session/SettingsMenu.h"

namespace game {

void GameControllers::ShowController(bool show) {
    if (!settingsMenu)
        return;
    const ControlMode mode = settingsMenu->controlMode;
    for (const Controllers& record : controllers) {
        if (record.mode != mode)
            continue;
        if (engine::Node* node = record.schemeNode.get()) {
            // Logs only when the node goes from inactive to active.
            if (show && !node->activeSelf())
                engine::Log::Info("Control scheme {} in play", ControlModeName(mode));
            node->SetActive(show);
        }
        return;
    }
}

}  // namespace game
