#pragma once
// Input from a browser page, through emscripten's html5 events on the game's canvas: every
// finger of a touch screen keeps its own id (from 1), the mouse is finger 0 (a touch screen's
// taps raise no mouse events: the touch handlers take them), keys are read by their place on
// the keyboard (KeyboardEvent.code) and Escape is the phone's Back key. The canvas follows the
// page's size and orientation at the device's pixel ratio (capped, see kMaxPixelRatio) and the
// safe-area insets of env(safe-area-inset-*) reach Input::SetSafeArea.
//
// The page being hidden (another tab, the home screen, a locked phone) pauses the app and being
// shown again resumes it; the page being closed (pagehide, not kept for going back) is an app
// quit. A page about to be hidden may be frozen right after, so these events are handed to the
// game at once, in a frame of their own (MainLoop::RunFrameNow), and the storage is synced
// after it.
//
// The first touch (or click, or key) takes the page to full screen unless it runs as an
// installed app already, and lets sound play (a browser starts audio only after a gesture).

#include <map>
#include <string>
#include <vector>

#include "platform/device/Input.h"

namespace engine {

class BrowserInput : public InputSource {
  public:
    // The backing store never holds more pixels per CSS pixel than this: a phone at 3x draws a
    // third fewer pixels at 2x and looks the same at arm's length.
    static constexpr double kMaxPixelRatio = 2.0;

    // Sizes the canvas' backing store to its size on the page at the device's pixel ratio
    // (capped); returns the pixel size and the ratio used.
    static double FitCanvas(int* width, int* height);

    BrowserInput();
    ~BrowserInput() override;
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;
    void Poll(long frame, std::vector<InputEvent>& out) override;

    // Handlers of the page's events (called by the html5 callbacks).
    void OnTouch(int kind, int identifier, double cssX, double cssY);
    void OnMouse(int kind, double cssX, double cssY);
    bool OnKey(bool down, const char* code, bool repeat);
    void OnResize();
    void OnVisibility(bool hidden);
    void OnPageHide(bool persisted);
    void OnPageShow();
    void OnGesture();

    // For the browser tests, which touch a widget where a player would: the widget's place on
    // the page and what it shows, as JSON in the page's CSS pixels (origin top left), or "null"
    // when no node matches. `path` names nodes from the outside in ("SimpleControls/QuickDrop"),
    // each name any number of levels below the one before; the first match active in the
    // hierarchy wins, else the first match. Fields: x, y, width, height; active; count (of the
    // matches active in the hierarchy); position and rotation (the node's place in the world:
    // x, y, z and a quaternion x, y, z, w); hit (a touch at the centre reaches the node, nothing
    // in front of it takes it); front (the path of what a touch at the centre reaches, "" for
    // nothing); interactable (it or a parent is a control that takes presses now); text (of a
    // text widget); rows (the rows of an open dropdown's list).
    std::string DescribeWidget(const std::string& path) const;
    // What a touch at a point of the page (CSS pixels) reaches: {"front": the path of the node in
    // front there, "control": the path of the control that takes the touch}, "" for none.
    std::string DescribePoint(double cssX, double cssY) const;

  private:
    glm::vec2 ToScreen(double cssX, double cssY) const;
    int FingerFor(int identifier, bool begin);
    // Hands the queued events to the game now, in a frame between the loop's own.
    void Deliver();

    std::vector<InputEvent> queue_;
    std::map<int, int> fingers_;  // touch identifier -> finger id
    bool mouseDown_ = false;
    bool paused_ = false;
    bool gestured_ = false;
    int width_ = 0, height_ = 0;
    ScreenInsets insets_;
};

}  // namespace engine
