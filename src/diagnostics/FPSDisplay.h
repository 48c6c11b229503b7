#pragma once
// The frame-time line of the developer overlay: the smoothed frame time and the frame rate it
// stands for, "16.7 ms (60 fps)", in the top-left corner. It samples the real frame time every
// `interval` frames and moves its estimate a tenth of the way to each sample, so the line reads
// steadily. Shown while the component is enabled (DebuggingTool switches it and stores the
// choice under "FPSenabled").

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ImmediateGui.h"

namespace game {

class FPSDisplay : public engine::Component {
  public:
    // Takes the screen size and lays out the line: as wide as the screen, 2 % of its height
    // high, with a font 4 % of its height.
    void Start() override;
    void Update() override;
    void OnGui() override;

    // Overlay depth of the developer overlay: in front of the game's overlay drawing.
    static constexpr int kOverlayDepth = -1000;

    // The line for a smoothed frame time in seconds: "{ms:0.0} ms ({fps:0.} fps)".
    static std::string Format(float deltaTime);

    float deltaTime = 0.0f;  // smoothed frame time, seconds
    int interval = 3;        // sampling period in frames
    int w = 0, h = 0;        // screen size in pixels at start
    engine::GuiTextStyle style;
    engine::GuiRect rect;
    std::string text;  // the line drawn last
};

}  // namespace game
