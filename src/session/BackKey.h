#pragma once
// The phone's back key as the screens read it: Escape on a keyboard, Start on a game
// controller. Play opens the pause menu while it is held, a menu or a shop goes back when it is
// pressed.

namespace game {

class BackKey {
  public:
    // Down in this frame (once per press).
    static bool Pressed();
    // Down, tested in every frame while held.
    static bool Held();
};

}  // namespace game
