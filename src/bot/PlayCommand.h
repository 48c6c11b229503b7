#pragma once
// The commands a program player (the bot) gives the session controller - the same ones a
// player's touches produce - by name, so that a replay can hold them and issue them again at the
// very step of the very frame the bot did, without the bot.

#include <cstdint>
#include <string_view>

namespace game {

class UIController;

enum class PlayCommand {
    Play,        // the touch-to-play button
    Again,       // play again after a game over
    Move,        // move the piece; arg: direction code 0..3
    Turn,        // roll the piece; arg: direction code 0..3
    Drop,        // the quick drop
    TutorialOk,  // the OK button of the tutorial page on screen
};

// The name in a replay ("play", "again", "move", "turn", "drop", "confirm").
const char* PlayCommandName(PlayCommand command);
// The command of a name and whether `arg` is one it takes; false for anything else.
bool PlayCommandFromName(std::string_view name, std::int32_t arg, PlayCommand& out);

// Gives the command to the session controller.
void RunPlayCommand(UIController& ui, PlayCommand command, std::int32_t arg);

}  // namespace game
