/*
 * Handles touches and records the drawing of buttons, toggles, windows and labels in the same
 * call, with no control objects kept. A control shifts its rect by the innermost open window,
 * builds a text id and gives both to Click, which follows a single press from frame to frame.
 * BeginWindow and EndWindow must pair up, since the window stack decides both positions and ids.
 * Controls and windows also claim their screen area, which IsOverControl checks touches against.
 */
#include "platform/engine/ImmediateGui.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

const GlobalState kImmediateGui(GlobalScope::Run, &ImmediateGui::Reset);

// The right and bottom edges are outside, so a point on the border of two adjoining rects belongs
// to one of them.
bool Contains(const GuiRect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// A touch position (origin bottom left) in overlay coordinates (origin top left).
glm::vec2 ToGui(glm::vec2 touch) {
    // On a screen 800 high, a touch at y 100 lies at 700 in overlay coordinates.
    return {touch.x, static_cast<float>(Input::screenHeight()) - touch.y};
}

void ControlText(const GuiRect& rect, const std::string& text, float size, TextAlign align) {
    Gui::DrawText(rect, text, size, glm::vec4(1.0f), align, false, false);
}

}  // namespace

// Clearing the window stack matters too: a window left open would shift the controls of the next
// run.
void ImmediateGui::Reset() {
    fontSize_ = 16.0f;
    windows_.clear();
    active_.clear();
    activeFinger_ = -1;
    activeSeen_ = -1;
    claimed_.clear();
    claimedFrame_ = -1;
}

GuiRect ImmediateGui::ToScreen(const GuiRect& rect) {
    if (windows_.empty())
        return rect;
    // The stack holds screen rects, so nesting needs one addition: a window at x 100 inside one at
    // 50 is stored at 150, and its button at 10 lands at 160.
    const GuiRect& w = windows_.back().rect;
    return {w.x + rect.x, w.y + rect.y, rect.width, rect.height};
}

void ImmediateGui::Claim(const GuiRect& screen) {
    const long frame = Time::frameCount();
    // The first claim of a frame drops the older ones; until then the previous frame's areas stay
    // available.
    if (claimedFrame_ != frame) {
        claimed_.clear();
        claimedFrame_ = frame;
    }
    claimed_.push_back(screen);
}

bool ImmediateGui::IsOverControl(glm::vec2 touchPosition) {
    // Update runs before the overlay pass, so a caller there sees the areas of the frame before.
    // In frame 10, claims from 9 still count and those from 8 do not.
    if (claimedFrame_ < Time::frameCount() - 1)
        return false;
    const glm::vec2 p = ToGui(touchPosition);
    return std::any_of(claimed_.begin(), claimed_.end(),
                       [&](const GuiRect& r) { return Contains(r, p); });
}

// Outside a window the id reads like button:-1:Play. Controls of one kind in one window need
// different labels, or they share a press, and a label that changes during a press loses it.
std::string ImmediateGui::ControlId(const char* kind, const std::string& label) {
    const int window = windows_.empty() ? -1 : windows_.back().id;
    return std::string(kind) + ":" + std::to_string(window) + ":" + label;
}

// A click needs a finger that goes down and lifts inside the control. Sliding off only shows it
// unpressed, and sliding back resumes the press.
bool ImmediateGui::Click(const std::string& id, const GuiRect& screen, bool* pressed) {
    const long frame = Time::frameCount();
    *pressed = false;
    // A press whose control stopped being drawn is over.
    if (!active_.empty() && activeSeen_ < frame - 1)
        active_.clear();
    bool clicked = false;
    for (const Touch& t : Input::touches()) {
        const bool inside = Contains(screen, ToGui(t.position));
        if (t.phase == TouchPhase::Began) {
            if (inside) {
                active_ = id;
                activeFinger_ = t.fingerId;
            } else if (active_ == id && activeFinger_ == t.fingerId) {
                active_.clear();  // the finger went down again elsewhere
            }
        }
        // Only the finger that holds the press can continue or end it; another finger landing on
        // the control takes it over.
        if (active_ != id || activeFinger_ != t.fingerId)
            continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // A cancelled touch ends the press without a click.
            clicked = t.phase == TouchPhase::Ended && inside;
            active_.clear();
        } else {
            *pressed = inside;
        }
    }
    // Renewed on each frame the held control is drawn. Last seen in frame 10, the press survives a
    // check in frame 11 and is dropped in frame 12.
    if (active_ == id)
        activeSeen_ = frame;
    Claim(screen);
    return clicked;
}

// The caller keeps the value and must store the result; the new state is already drawn in the
// frame of the click.
bool ImmediateGui::Toggle(const GuiRect& rect, bool value, const std::string& label) {
    const GuiRect screen = ToScreen(rect);
    bool pressed = false;
    const bool clicked = Click(ControlId("toggle", label), screen, &pressed);
    Gui::DrawRect(screen, pressed ? kPressed : kPanel, 12.0f);
    // With height 60 and font size 16 the box is min(44, 22.4) = 22.4, placed 18.8 below the top.
    const float box = std::min(screen.height - 16.0f, fontSize_ * 1.4f);
    const GuiRect check{screen.x + 16.0f, screen.y + (screen.height - box) * 0.5f, box, box};
    Gui::DrawRect(check, glm::vec4(1.0f), 6.0f, false, 3.0f);
    const bool on = clicked ? !value : value;
    if (on) {
        const float inset = box * 0.22f;
        Gui::DrawRect({check.x + inset, check.y + inset, box - 2 * inset, box - 2 * inset}, kCheck,
                      4.0f);
    }
    const float textX = check.x + box + 16.0f;
    ControlText({textX, screen.y, screen.x + screen.width - textX - 8.0f, screen.height}, label,
                fontSize_, TextAlign::Left);
    return on;
}

bool ImmediateGui::Button(const GuiRect& rect, const std::string& label) {
    const GuiRect screen = ToScreen(rect);
    bool pressed = false;
    const bool clicked = Click(ControlId("button", label), screen, &pressed);
    Gui::DrawRect(screen, pressed ? kPressed : kButton, 8.0f);
    ControlText(screen, label, fontSize_, TextAlign::Center);
    return clicked;
}

void ImmediateGui::BeginWindow(int id, const GuiRect& rect, const std::string& title) {
    // Converted before the push, while the enclosing window is still on top of the stack.
    const GuiRect screen = ToScreen(rect);
    Gui::DrawRect(screen, kPanel, 14.0f);
    // Contents are placed from the window's top left corner, title bar included, so controls must
    // start below this height, 20 at font size 16.
    const float bar = std::min(screen.height, fontSize_ + 4.0f);
    Gui::DrawRect({screen.x, screen.y, screen.width, bar}, kTitle, 14.0f);
    ControlText({screen.x, screen.y, screen.width, bar}, title, fontSize_, TextAlign::Center);
    Claim(screen);
    windows_.push_back({id, screen});
}

void ImmediateGui::EndWindow() {
    if (!windows_.empty())
        windows_.pop_back();
}

// Claims no area, so a touch on a label outside any window does not count as over a control.
void ImmediateGui::Label(const GuiRect& rect, const std::string& text, const GuiTextStyle& style) {
    const GuiRect screen = ToScreen(rect);
    auto submit = [&](GuiRect at, glm::vec4 color) {
        GuiCommand c;
        c.kind = GuiCommand::Kind::Text;
        c.rect = at;
        c.text = text;
        c.fontSize = style.fontSize;
        c.color = color;
        c.align = style.align;
        c.valign = style.valign;
        c.bold = style.bold;
        Gui::Submit(std::move(c));
    };
    if (style.shadow) {
        // The shadow is submitted first to lie beneath the text. Its offset is 2 pixels at size 50
        // and stays at 1 for size 25 and below; its alpha fades with the text.
        const float offset = std::max(1.0f, style.fontSize * 0.04f);
        submit({screen.x + offset, screen.y + offset, screen.width, screen.height},
               glm::vec4(0.0f, 0.0f, 0.0f, 0.6f * style.color.a));
    }
    submit(screen, style.color);
}

}  // namespace engine
