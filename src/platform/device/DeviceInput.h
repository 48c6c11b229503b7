#pragma once
// The input of the platform's own devices, chosen when the engine is built: SDL's (mouse, touch,
// keys, game controllers, window events) on a desktop, the page's (touch, mouse, keys, resize,
// visibility) in a browser.

#include <memory>

#include "platform/device/Input.h"

namespace engine {

class Display;

// The devices of `display`'s window or page. Without `gameControllers` no controller is read
// (a run without a window keeps a controller on the desk from changing what it does).
std::unique_ptr<InputSource> CreateDeviceInput(Display& display, bool gameControllers);

}  // namespace engine
