#pragma once
// Marks the part of a screen that its widgets leave free for what is drawn behind them (the
// well, in play): it draws nothing and takes no touch. A camera can be framed into it, and a
// check of the layout holds the other widgets off it.

#include "platform/ui/Widget.h"

namespace engine {

class KeepClear : public Widget {};

}  // namespace engine
