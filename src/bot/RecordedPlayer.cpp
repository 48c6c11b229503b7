/*
 * Takes the current frame's commands from the replay, finds the session controller when there is
 * something to give it, and issues them in turn; a command that cannot be run is logged and
 * skipped.
 */
#include "bot/RecordedPlayer.h"

#include "bot/PlayCommand.h"
#include "platform/device/ReplayInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "session/UIController.h"

namespace game {

void RecordedPlayer::Update() {
    const long frame = engine::Time::frameCount();
    const std::vector<engine::ReplayCommand> commands = replay_.TakeCommands(frame);
    if (commands.empty())
        return;
    UIController* ui = ui_.get();
    // The search waits for a frame that has commands, and is made again whenever the held
    // reference is empty.
    if (!ui) {
        ui = engine::FindObjectOfType<UIController>();
        ui_ = ui;
    }
    for (const engine::ReplayCommand& c : commands) {
        PlayCommand command;
        if (!PlayCommandFromName(c.name, c.arg, command)) {
            engine::Log::Error("Replay: frame {}: no command \"{}\" {} in this game", frame, c.name,
                               c.arg);
            continue;
        }
        // Checked after the name, so an unknown command is reported as such even without a
        // controller.
        if (!ui) {
            engine::Log::Error("Replay: frame {}: the command \"{}\" finds no game to play", frame,
                               c.name);
            continue;
        }
        RunPlayCommand(*ui, command, c.arg);
    }
}

}  // namespace game
