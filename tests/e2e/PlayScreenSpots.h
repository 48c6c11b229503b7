#pragma once
// Where the widgets of the Earth2 play screen are on the binary's default window, found by
// building the screen in this process, so that scripts tap them wherever the layout puts them.

#include <functional>
#include <glm/vec2.hpp>

namespace game {

class UIController;

// The binary's default window.
constexpr float kWindowWidth = 540.0f, kWindowHeight = 960.0f;

// The centre of the widget `name`, as fractions of the default window, once `prepare` has put
// the screen in the state a script taps it in and `frames` more frames have run (its panels'
// animations over). A tutorial page needs the tutorial's templates registered.
glm::vec2 PlayScreenSpot(const char* name, const std::function<void(UIController&)>& prepare,
                         int frames);

}  // namespace game
