#pragma once
// Names of the events raised on the event bus during play. Any other text works as a name too
// (the tutorial's actions are data).

namespace game {

struct EventConstants {
    static constexpr const char* MoveBlock = "MoveBlock";      // a move of the falling piece
    static constexpr const char* RotateBlock = "RotateBlock";  // every turn command, refused too
    static constexpr const char* RotateCamera = "RotateCamera";
    static constexpr const char* QuickDrop = "QuickDrop";
    static constexpr const char* LayerFill = "LayerFill";  // a landing that cleared layers
    static constexpr const char* Pause = "Pause";          // arguments: PauseArgs
    static constexpr const char* GameOver = "GameOver";    // reserved; nothing raises it
};

}  // namespace game
