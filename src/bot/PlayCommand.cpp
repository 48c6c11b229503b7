/*
 * Turns play commands into names and back, and carries them out on the session's screens. Both
 * name lookups read one table, so they agree with each other. Arguments are checked when a name is
 * parsed; running a command passes its argument on as it is.
 */
#include "bot/PlayCommand.h"

#include <array>

#include "platform/engine/Application.h"
#include "session/CommandRelay.h"
#include "session/GameOverScreen.h"
#include "session/SessionMenus.h"
#include "session/TutorialPage.h"
#include "session/UIController.h"

namespace game {
namespace {

struct Entry {
    PlayCommand command;
    const char* name;
    bool takesDirection;
};

// A command without a row here is named "?" and can't be parsed from text.
constexpr std::array<Entry, 6> kCommands = {{{PlayCommand::Play, "play", false},
                                             {PlayCommand::Again, "again", false},
                                             {PlayCommand::Move, "move", true},
                                             {PlayCommand::Turn, "turn", true},
                                             {PlayCommand::Drop, "drop", false},
                                             {PlayCommand::TutorialOk, "confirm", false}}};

}  // namespace

const char* PlayCommandName(PlayCommand command) {
    for (const Entry& e : kCommands)
        if (e.command == command)
            return e.name;
    return "?";
}

bool PlayCommandFromName(std::string_view name, std::int32_t arg, PlayCommand& out) {
    for (const Entry& e : kCommands) {
        if (name != e.name)
            continue;
        // A direction must be 0 to 3 and other commands take only 0: "move" with 4 and "drop" with
        // 1 are both refused, and out stays untouched.
        if (e.takesDirection ? (arg < 0 || arg > 3) : arg != 0)
            return false;
        out = e.command;
        return true;
    }
    return false;
}

void RunPlayCommand(UIController& ui, PlayCommand command, std::int32_t arg) {
    switch (command) {
        case PlayCommand::Play:
            ui.menus->TouchToPlayBtn();
            return;
        case PlayCommand::Again:
            ui.gameOverScreen->AgainBtn();
            return;
        case PlayCommand::Move:
            ui.commands->MoveBlock(arg);
            return;
        case PlayCommand::Turn:
            ui.commands->RotateBlock(arg);
            return;
        case PlayCommand::Drop:
            ui.commands->AcceleratedFall();
            return;
        case PlayCommand::TutorialOk:
            // The page is looked up when the command runs; if none is found, the command does
            // nothing.
            if (TutorialPage* page = engine::FindObjectOfType<TutorialPage>())
                page->OkBtn();
            return;
    }
}

}  // namespace game
