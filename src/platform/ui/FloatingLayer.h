#pragma once
// Marks a subtree drawn over the rest of the screen for a short while (the messages that pop up
// for a few seconds), as an open drop-down list is: a check of the layout lets it lie over the
// screen's other widgets, and holds it to every other rule (on the screen and in the safe area,
// readable, its parts clear of each other). It draws nothing and takes no touch.

#include "platform/ui/Widget.h"

namespace engine {

class FloatingLayer : public Widget {};

}  // namespace engine
