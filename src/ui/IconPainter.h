#pragma once
// The game's icons, drawn from overlay primitives (no font glyphs or image files), each
// fitted to the largest square inside the given rectangle.

#include <glm/vec4.hpp>

#include "platform/engine/Gui.h"

namespace game {

enum class Icon {
    None,
    Coin,
    Clock,
    Play,
    Pause,
    Star,
    Bomb,
    Magnet,
    Gear,
    Share,
    Trophy,
    Cart,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    // The camera going round the well to the left / right.
    CameraLeft,
    CameraRight,
    Drop,
    Back,
    Lock,
    Check,
    Cross,
    Planet,
    Cube,
    Chest,
    Plus,
    Video,
    Records,
    Multiplier,
    Layers,
    Restart,
    // The game's own picture (app icon): a well of bevelled cubes with a piece falling in, in
    // its own colours on a sky tile that fills the square; the colour tints it.
    Logo,
    // A game controller (the settings' keys and gamepad).
    Gamepad,
    // The piece rolling up, down, left and right: a cube with a curved arrow round it.
    RollUp,
    RollDown,
    RollLeft,
    RollRight,
    // A finger swiping sideways (where a swipe turns the piece).
    Swipe,
    // A calendar page (the daily well).
    Calendar,
};

class IconPainter {
  public:
    static void Draw(Icon icon, const engine::GuiRect& rect, const glm::vec4& color);
    // Name of an icon ("Coin", ...) for data and logs; "None" for unknown values.
    static const char* Name(Icon icon);
    // Icon by name; Icon::None when unknown.
    static Icon FromName(const char* name);
};

}  // namespace game
