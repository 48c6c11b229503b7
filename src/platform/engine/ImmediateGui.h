#pragma once
// Immediate-mode controls of the overlay pass: switches, windows, buttons and labels that a
// component draws from its OnGui step every frame and reads back at once (a button returns true
// in the frame it is tapped). Coordinates are screen pixels with the origin at the top left, as
// for Gui; controls inside a window are placed relative to the window's top-left corner.
//
//   void Tool::OnGui() {
//       engine::ImmediateGui::SetFontSize(32);
//       open = engine::ImmediateGui::Toggle({40, 100, 400, 100}, open, "Tools");
//       if (open) {
//           engine::ImmediateGui::BeginWindow(0, {40, 200, 400, 300}, "Window");
//           if (engine::ImmediateGui::Button({10, 40, 380, 40}, "Do it"))
//               DoIt();
//           engine::ImmediateGui::EndWindow();
//       }
//   }
//
// A control is clicked when a touch begins and ends on it. The screen area the controls and
// windows covered in the frame drawn last claims the touches that begin on it, so the widgets of
// the canvases and the game's touch controls under them leave those touches alone.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/engine/Gui.h"

namespace engine {

// How a label draws its text.
struct GuiTextStyle {
    float fontSize = 16.0f;
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool bold = false;
    // A dark copy of the text a few pixels behind it keeps it readable over a bright scene.
    bool shadow = false;
};

class ImmediateGui {
  public:
    // The font size of the next switches, windows and buttons (default 16).
    static void SetFontSize(float size) { fontSize_ = size; }
    static float fontSize() { return fontSize_; }

    // A switch with a check box and a label; returns `value` flipped in the frame it is tapped.
    static bool Toggle(const GuiRect& rect, bool value, const std::string& label);
    // A push button; true in the frame it is tapped.
    static bool Button(const GuiRect& rect, const std::string& label);
    // A window with a title bar; controls until EndWindow sit inside it, relative to its corner.
    static void BeginWindow(int id, const GuiRect& rect, const std::string& title);
    static void EndWindow();
    // Text in a rect; takes no touches.
    static void Label(const GuiRect& rect, const std::string& text, const GuiTextStyle& style);

    // Whether a screen point (pixels, origin bottom left, as touches report it) is on a control
    // or window drawn in this frame or the one before (touches are routed before the overlay
    // pass, so they meet the controls of the frame drawn last).
    static bool IsOverControl(glm::vec2 touchPosition);

    // Forgets presses in progress and the claimed area (a new run).
    static void Reset();

    // Colours of the controls.
    static inline const glm::vec4 kPanel{0.08f, 0.11f, 0.19f, 0.92f};
    static inline const glm::vec4 kTitle{0.14f, 0.20f, 0.34f, 1.0f};
    static inline const glm::vec4 kButton{0.18f, 0.27f, 0.45f, 1.0f};
    static inline const glm::vec4 kPressed{0.30f, 0.45f, 0.72f, 1.0f};
    static inline const glm::vec4 kCheck{0.35f, 0.85f, 0.50f, 1.0f};

  private:
    // Where a rect given in the current window's frame is on screen.
    static GuiRect ToScreen(const GuiRect& rect);
    // Runs the press-and-release logic of one control; true when it was clicked this frame.
    static bool Click(const std::string& id, const GuiRect& screen, bool* pressed);
    static void Claim(const GuiRect& screen);
    static std::string ControlId(const char* kind, const std::string& label);

    struct Window {
        int id;
        GuiRect rect;
    };
    static inline float fontSize_ = 16.0f;
    static inline std::vector<Window> windows_;
    static inline std::string active_;  // the control a finger went down on
    static inline int activeFinger_ = -1;
    static inline long activeSeen_ = -1;  // the last frame that control was drawn
    // Screen area of the controls drawn in `claimedFrame_`.
    static inline std::vector<GuiRect> claimed_;
    static inline long claimedFrame_ = -1;
};

}  // namespace engine
