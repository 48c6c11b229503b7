/*
 * Turns a web page's touch, mouse, key, resize and lifecycle events into InputEvents for the
 * engine. The browser calls plain functions, which reach the BrowserInput object through g_input;
 * its methods append to queue_, and Poll hands the queue over and empties it. Hiding or closing
 * the page cannot wait for the next animation frame, so those paths ask the main loop for a frame
 * at once through Deliver. Positions arrive in CSS pixels with y down and are scaled to canvas
 * pixels with y up, using the size OnResize last stored. The two Describe methods report widgets
 * as JSON in the opposite direction, for browser tests.
 */
#include "platform/device/BrowserInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/device/DeviceInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainLoop.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/text/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/LayoutSurvey.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// Touches are numbered from 1 up, so a touch and a mouse drag at the same time stay two separate
// fingers.
constexpr int kTouchFingerBase = 1;  // finger 0 is the mouse
enum TouchKind { kBegin, kMove, kEnd };

// The C callbacks get no object of their own, so they find it here. The html5.h callbacks use it
// without a null check; the exported page functions test it first.
BrowserInput* g_input = nullptr;

// One row of the table from browser key names to engine keys. Several codes may share a key: both
// Escape and BrowserBack give Key::Escape.
struct KeyCode {
    const char* code;
    Key key;
};

// KeyboardEvent.code names places on the keyboard by the letters of the US layout.
constexpr KeyCode kCodes[] = {
    {"Escape", Key::Escape},
    {"BrowserBack", Key::Escape},
    {"Home", Key::Home},
    {"BrowserHome", Key::Home},
    {"ContextMenu", Key::Menu},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"Space", Key::Space},
    {"KeyA", Key::A},
    {"KeyB", Key::B},
    {"KeyC", Key::C},
    {"KeyD", Key::D},
    {"KeyE", Key::E},
    {"KeyF", Key::F},
    {"KeyG", Key::G},
    {"KeyH", Key::H},
    {"KeyI", Key::I},
    {"KeyJ", Key::J},
    {"KeyK", Key::K},
    {"KeyL", Key::L},
    {"KeyM", Key::M},
    {"KeyN", Key::N},
    {"KeyO", Key::O},
    {"KeyP", Key::P},
    {"KeyQ", Key::Q},
    {"KeyR", Key::R},
    {"KeyS", Key::S},
    {"KeyT", Key::T},
    {"KeyU", Key::U},
    {"KeyV", Key::V},
    {"KeyW", Key::W},
    {"KeyX", Key::X},
    {"KeyY", Key::Y},
    {"KeyZ", Key::Z},
    {"Digit0", Key::Num0},
    {"Digit1", Key::Num1},
    {"Digit2", Key::Num2},
    {"Digit3", Key::Num3},
    {"Digit4", Key::Num4},
    {"Digit5", Key::Num5},
    {"Digit6", Key::Num6},
    {"Digit7", Key::Num7},
    {"Digit8", Key::Num8},
    {"Digit9", Key::Num9},
    {"Enter", Key::Enter},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftCtrl},
    {"ControlRight", Key::RightCtrl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
    {"Minus", Key::Minus},
    {"Equal", Key::Equals},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Apostrophe},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Backslash", Key::Backslash},
    {"Backquote", Key::Grave},
    {"Numpad0", Key::Keypad0},
    {"Numpad1", Key::Keypad1},
    {"Numpad2", Key::Keypad2},
    {"Numpad3", Key::Keypad3},
    {"Numpad4", Key::Keypad4},
    {"Numpad5", Key::Keypad5},
    {"Numpad6", Key::Keypad6},
    {"Numpad7", Key::Keypad7},
    {"Numpad8", Key::Keypad8},
    {"Numpad9", Key::Keypad9},
    {"NumpadEnter", Key::KeypadEnter},
    {"NumpadAdd", Key::KeypadPlus},
    {"NumpadSubtract", Key::KeypadMinus},
    {"NumpadMultiply", Key::KeypadMultiply},
    {"NumpadDivide", Key::KeypadDivide},
    {"NumpadDecimal", Key::KeypadPeriod},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
};
// F5 (reload), F11 (the browser's own full screen) and F12 (its tools) stay the browser's.

bool MapKey(const char* code, Key& key) {
    // A linear search that stops at the first match. When nothing matches, key is left unwritten,
    // so callers must look at the result before using it.
    for (const KeyCode& k : kCodes)
        if (std::strcmp(k.code, code) == 0) {
            key = k.key;
            return true;
        }
    return false;
}

// The event lists the touches still resting on the screen as well as those that caused it, hence
// the isChanged test: without it a still finger would be reported again whenever another one
// moves. A cancelled touch falls into the last case and ends like a lifted one, but only a real
// touchend counts as a gesture.
EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void*) {
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kBegin
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove
                                                          : kEnd;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            g_input->OnTouch(kind, t.identifier, static_cast<double>(t.targetX),
                             static_cast<double>(t.targetY));
    }
    // Taken: no scrolling, zooming or mouse events made up from the touch.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        g_input->OnGesture();
    return EM_TRUE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void*) {
    // Only the main button plays; the others are left to the browser. Moves are exempt from the
    // test because their button field does not describe a press.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? kBegin
                     : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMove
                                                          : kEnd;
    g_input->OnMouse(kind, static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        g_input->OnGesture();
    // Presses and releases are consumed, which suppresses the browser's default action for them;
    // moves are heard on the whole window and stay available to the page.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// Key repeats come through here too. The result decides whether the browser still performs its own
// action for the key, so keys outside the table, such as F5, keep working.
EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool taken = g_input->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        g_input->OnGesture();
    return taken ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnResizeEvent(int, const EmscriptenUiEvent*, void*) {
    g_input->OnResize();
    return EM_FALSE;
}

// Turning a device can raise this event and a resize as well. OnResize queues an event only if the
// canvas size differs from the stored one, so the second call adds nothing when the size is
// already up to date.
EM_BOOL OnOrientationEvent(int, const EmscriptenOrientationChangeEvent*, void*) {
    g_input->OnResize();
    return EM_FALSE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_input->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace
}  // namespace engine

// The page's lifecycle events html5.h has no callbacks for.
extern "C" {
// A persisted value of 0 means the page is going for good and leads to a Quit event; any other
// value only pauses.
EMSCRIPTEN_KEEPALIVE void cubewell_page_hide(int persisted) {
    if (engine::g_input)
        engine::g_input->OnPageHide(persisted != 0);
}
// The page listener calls this only when the page comes back from the back-forward cache, not on a
// first load.
EMSCRIPTEN_KEEPALIVE void cubewell_page_show() {
    if (engine::g_input)
        engine::g_input->OnPageShow();
}
EMSCRIPTEN_KEEPALIVE void cubewell_page_resized() {
    if (engine::g_input)
        engine::g_input->OnResize();
}
// The browser tests' view of a widget and of a point of the page (BrowserInput::DescribeWidget,
// DescribePoint); the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* cubewell_widget(const char* path) {
    static std::string described;
    described = engine::g_input && path ? engine::g_input->DescribeWidget(path) : "null";
    return described.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* cubewell_widget_at(double cssX, double cssY) {
    // A buffer separate from the one in cubewell_widget, so a result of one function survives a
    // call to the other.
    static std::string described;
    described = engine::g_input ? engine::g_input->DescribePoint(cssX, cssY) : "null";
    return described.c_str();
}
}

namespace engine {

// g_input is set before anything is registered, since the callbacks use it straight away. OnResize
// then runs once by hand to establish the canvas size and insets before any event arrives.
BrowserInput::BrowserInput() {
    g_input = this;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, &OnTouchEvent);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, &OnTouchEvent);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, &OnTouchEvent);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, &OnTouchEvent);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, &OnMouseEvent);
    // Moves and releases outside the canvas still end a drag begun on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                      &OnMouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                    &OnMouseEvent);
    // Keys are heard on the window, so the canvas does not need the focus to receive them.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, &OnKeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, &OnKeyEvent);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                   &OnResizeEvent);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, &OnOrientationEvent);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibilityEvent);
    // clang-format off
    EM_ASM({
        addEventListener('pagehide', e => Module._cubewell_page_hide(e.persisted ? 1 : 0));
        addEventListener(
            'pageshow', e => {
                if (e.persisted)
                    Module._cubewell_page_show();
            });
        // The visual viewport changes size without a window resize (a phone's bars coming and
        // going, full screen on and off).
        if (window.visualViewport)
            visualViewport.addEventListener('resize', () => Module._cubewell_page_resized());
    });
    // clang-format on
    OnResize();
    // The size the game starts with is the page's, before the first frame.
    Input::SetScreenSize(width_, height_);
    Input::SetSafeArea(insets_);
    // The first OnResize queued a Resize event for a size that has just been set directly;
    // dropping it keeps the first Poll from reporting a change that never happened.
    queue_.clear();
}

BrowserInput::~BrowserInput() {
    // This removes the listeners registered through html5.h, whose callbacks rely on g_input being
    // set. The listeners added by the script in the constructor stay on the page; once g_input is
    // null, the exported functions they call do nothing.
    emscripten_html5_remove_all_event_listeners();
    if (g_input == this)
        g_input = nullptr;
}

// Appends the queued events to out in the order they arrived, keeping whatever out already holds.
void BrowserInput::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
    // The insets follow the screen's size, which this frame's events have set.
    Input::SetSafeArea(insets_);
}

// The scale comes from the element's current CSS size rather than the device's pixel ratio,
// because FitCanvas limits that ratio and rounds the result. With a canvas of 400 by 800 CSS
// pixels backed by 800 by 1600, the point (100, 200) becomes (200, 1600 - 400) = (200, 1200). A
// CSS size of zero falls back to a scale of 1 instead of dividing by zero.
glm::vec2 BrowserInput::ToScreen(double cssX, double cssY) const {
    double cssW = 1.0, cssH = 1.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double sx = cssW > 0.0 ? width_ / cssW : 1.0;
    const double sy = cssH > 0.0 ? height_ / cssH : 1.0;
    // The page counts y from the top; the game counts from the bottom.
    return {static_cast<float>(cssX * sx), static_cast<float>(height_ - cssY * sy)};
}

// Browser touch identifiers can be any number, so each is mapped to a small finger id for as long
// as the touch lasts. Only a beginning touch may create an entry; an unknown identifier otherwise
// gives -1, which OnTouch ignores.
int BrowserInput::FingerFor(int identifier, bool begin) {
    auto it = fingers_.find(identifier);
    if (it != fingers_.end())
        return it->second;
    if (!begin)
        return -1;
    // The lowest id no finger down holds.
    int id = kTouchFingerBase;
    // Tries ids upwards until one is unused. With fingers 1 and 3 down, 1 is taken and 2 is free,
    // so the loop breaks at 2 before the increment.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [touch, finger] : fingers_)
            taken = taken || finger == id;
        if (!taken)
            break;
    }
    fingers_[identifier] = id;
    return id;
}

// The finger is released only after its Up event is queued, so that event still carries the right
// id and the next touch may reuse it. Moves and ends of touches that OnVisibility has already let
// go are dropped here.
void BrowserInput::OnTouch(int kind, int identifier, double cssX, double cssY) {
    const int finger = FingerFor(identifier, kind == kBegin);
    if (finger < 0)
        return;
    InputEvent ev;
    ev.type = kind == kBegin  ? InputEvent::Type::Down
              : kind == kMove ? InputEvent::Type::Move
                              : InputEvent::Type::Up;
    ev.finger = finger;
    ev.position = ToScreen(cssX, cssY);
    queue_.push_back(ev);
    if (kind == kEnd)
        fingers_.erase(identifier);
}

// The window reports moves and releases for the whole page, so mouseDown_ lets through only those
// that follow a press on the canvas. Hovering without a press produces no events.
void BrowserInput::OnMouse(int kind, double cssX, double cssY) {
    if (kind == kBegin)
        mouseDown_ = true;
    else if (!mouseDown_)
        return;
    InputEvent ev;
    ev.type = kind == kBegin  ? InputEvent::Type::Down
              : kind == kMove ? InputEvent::Type::Move
                              : InputEvent::Type::Up;
    ev.finger = 0;
    ev.position = ToScreen(cssX, cssY);
    queue_.push_back(ev);
    if (kind == kEnd)
        mouseDown_ = false;
}

// A repeat queues nothing, yet the key still counts as taken; otherwise holding an arrow key would
// start scrolling the page after the first press.
bool BrowserInput::OnKey(bool down, const char* code, bool repeat) {
    Key key;
    if (!MapKey(code, key))
        return false;
    if (!repeat) {
        InputEvent ev;
        ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ev.key = key;
        queue_.push_back(ev);
    }
    // The page does not scroll or move the focus on the game's keys.
    return true;
}

// Sizes the canvas' pixel buffer to its CSS size times the device's pixel ratio, held between 1
// and kMaxPixelRatio. A width of 411 CSS pixels at a ratio of 1.5 is 616.5, rounded to 617. Both
// sides are at least 1, so the scales derived from them never become zero. The ratio actually used
// is returned so that OnResize can scale the insets alike.
double BrowserInput::FitCanvas(int* width, int* height) {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio =
        std::min(kMaxPixelRatio, std::max(1.0, emscripten_get_device_pixel_ratio()));
    *width = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    *height = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int currentW = 0, currentH = 0;
    emscripten_get_canvas_element_size(kCanvas, &currentW, &currentH);
    // Setting a canvas' size clears its contents even when the size is the same, so it is set only
    // on a change.
    if (currentW != *width || currentH != *height)
        emscripten_set_canvas_element_size(kCanvas, *width, *height);
    return ratio;
}

void BrowserInput::OnResize() {
    int w = 0, h = 0;
    const double ratio = FitCanvas(&w, &h);
    // The page's safe area in CSS pixels (see page.css), in the canvas' pixels.
    ScreenInsets in;
    in.top = static_cast<float>(EM_ASM_DOUBLE({ return Module.safeAreaInset('top'); }) * ratio);
    in.bottom =
        static_cast<float>(EM_ASM_DOUBLE({ return Module.safeAreaInset('bottom'); }) * ratio);
    in.left = static_cast<float>(EM_ASM_DOUBLE({ return Module.safeAreaInset('left'); }) * ratio);
    in.right = static_cast<float>(EM_ASM_DOUBLE({ return Module.safeAreaInset('right'); }) * ratio);
    // Stored before the size check because the safe area can change while the canvas keeps its
    // size. Poll passes the insets on.
    insets_ = in;
    if (w == width_ && h == height_)
        return;
    width_ = w;
    height_ = h;
    InputEvent ev;
    ev.type = InputEvent::Type::Resize;
    ev.width = w;
    ev.height = h;
    queue_.push_back(ev);
}

// paused_ filters out repeats: a closing page may report both a visibility change and a pagehide,
// and only the first queues a Pause.
void BrowserInput::OnVisibility(bool hidden) {
    if (hidden == paused_)
        return;
    paused_ = hidden;
    queue_.push_back({hidden ? InputEvent::Type::Pause : InputEvent::Type::Resume});
    // A hidden page gets no more animation frames and may be frozen or discarded at any time:
    // the game saves now. Fingers down when it went away are let go.
    if (hidden) {
        for (const auto& [touch, finger] : fingers_) {
            InputEvent up;
            up.type = InputEvent::Type::Up;
            up.finger = finger;
            queue_.push_back(up);
        }
        // Forgetting the touches means that a late end for one of them finds no finger and cannot
        // queue a second Up.
        fingers_.clear();
        Deliver();
    }
}

// Pausing comes first, so the Pause event always precedes Quit. If the page was already hidden,
// that call does nothing and only Quit is added.
void BrowserInput::OnPageHide(bool persisted) {
    OnVisibility(true);
    // Kept for going back (the back-forward cache): paused only. Otherwise the page closes.
    if (persisted)
        return;
    InputEvent ev;
    ev.type = InputEvent::Type::Quit;
    queue_.push_back(ev);
    Deliver();
}

void BrowserInput::OnPageShow() {
    OnVisibility(false);
}

// Runs the page's hook at most once. The flag is set before the call, and a page that defines no
// hook is fine.
void BrowserInput::OnGesture() {
    if (gestured_)
        return;
    gestured_ = true;
    // Inside the gesture's own handler: the browser allows both only there.
    EM_ASM({
        if (Module.onFirstGesture)
            Module.onFirstGesture();
    });
}

// Asks for a frame outside the browser's normal schedule so that the queued events are handled
// now. If the main loop declines, they are not lost: they stay in queue_ until Poll is next
// called.
void BrowserInput::Deliver() {
    if (!MainLoop::RunFrameNow())
        Log::Warning("The page's {} events wait for the next frame", queue_.size());
}

namespace {

// Every node whose name is the last of `names` below nodes named by the earlier ones in order,
// depth first.
void FindByPath(Node* node, const std::vector<std::string>& names, size_t matched,
                std::vector<Node*>& found) {
    // matched is a copy for each branch and grows only when the name fits, so levels between two
    // names may be skipped: Shop/Buy finds a Buy at any depth below a Shop. Once the last name
    // fits, the search does not go below that node. names must not be empty.
    if (node->name() == names[matched] && ++matched == names.size()) {
        found.push_back(node);
        return;
    }
    for (Node* child : node->children())
        FindByPath(child, names, matched, found);
}

}  // namespace

// Looks a widget up by its path and returns its state as JSON, or the text null when the path has
// no names, no application exists or nothing matches. Rectangles are given in CSS pixels so that a
// test can click them directly.
std::string BrowserInput::DescribeWidget(const std::string& path) const {
    std::vector<std::string> names;
    for (size_t from = 0; from <= path.size();) {
        // Without a further slash, find returns npos, which the minimum turns into the end of the
        // path; from then passes the size and the loop ends. Empty parts are skipped, so /A//B
        // gives A and B.
        const size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from)
            names.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    Application* app = Application::instance();
    if (names.empty() || !app)
        return "null";
    std::vector<Node*> found;
    for (Scene* scene : {app->scene(), &app->persistent()})
        if (scene)
            for (Node* root : scene->rootNodes())
                FindByPath(root, names, 0, found);
    if (found.empty())
        return "null";
    auto active = std::find_if(found.begin(), found.end(),
                               [](const Node* n) { return n->activeInHierarchy(); });
    // Several nodes may share a path. The first active one is preferred, and an inactive one is
    // described only if none is active.
    const Node* node = active != found.end() ? *active : found.front();

    double cssW = 1.0, cssH = 1.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double sx = cssW > 0.0 ? width_ / cssW : 1.0;
    const double sy = cssH > 0.0 ? height_ / cssH : 1.0;
    // Screen pixels, y up, to the page's CSS pixels, y down.
    auto css = [&](const UiRect& r) {
        // The rectangle's y is its bottom edge, so the height is subtracted as well to reach the
        // top edge. With height_ 1600 and sy 2, a rectangle at y 1200 that is 100 high starts at
        // (1600 - 1200 - 100) / 2 = 150 from the top.
        return Json{{"x", r.x / sx},
                    {"y", (height_ - r.y - r.height) / sy},
                    {"width", r.width / sx},
                    {"height", r.height / sy}};
    };
    const Canvas* canvas = node->GetComponentInParent<Canvas>();
    const UiRect rect = canvas ? canvas->ScreenRectOf(node) : UiRect{};
    Json j = css(rect);
    j["active"] = node->activeInHierarchy();
    // Counts the active matches only, so it can be 0 although a node is described.
    j["count"] = std::count_if(found.begin(), found.end(),
                               [](const Node* n) { return n->activeInHierarchy(); });
    const glm::vec3 at = node->position();
    const glm::quat turn = node->rotation();
    j["position"] = {at.x, at.y, at.z};
    j["rotation"] = {turn.x, turn.y, turn.z, turn.w};
    bool hit = false;
    const Node* front = canvas ? Canvas::Raycast(rect.centre()) : nullptr;
    // The raycast may land on a child, such as a button's label, so the walk goes up from the
    // front node: the widget counts as hit if it is that node or one of its ancestors. An inactive
    // widget is never hit.
    if (node->activeInHierarchy())
        for (const Node* n = front; n && !hit; n = n->parent())
            hit = n == node;
    j["hit"] = hit;
    j["front"] = front ? LayoutSurvey::PathOf(front) : "";
    const Selectable* control = node->GetComponentInParent<Selectable>();
    j["interactable"] = control && control->IsInteractable();
    if (const Text* text = node->GetComponent<Text>())
        j["text"] = text->text();
    // Row rectangles are listed only while the dropdown is open, in the order of its options and
    // converted like the widget's own.
    if (const Dropdown* dropdown = node->GetComponent<Dropdown>(); dropdown && dropdown->isOpen()) {
        Json rows = Json::array();
        for (size_t i = 0; i < dropdown->options.size(); ++i)
            rows.push_back(css(dropdown->RowRect(static_cast<int>(i))));
        j["rows"] = rows;
    }
    return j.dump();
}

// Takes a point in CSS pixels and names the node in front there and the control it belongs to.
// Either is an empty string when there is none; a control that is not interactable is left out
// too.
std::string BrowserInput::DescribePoint(double cssX, double cssY) const {
    const Node* front = Canvas::Raycast(ToScreen(cssX, cssY));
    const Selectable* control = front ? front->GetComponentInParent<Selectable>() : nullptr;
    Json j{{"front", front ? LayoutSurvey::PathOf(front) : ""},
           {"control",
            control && control->IsInteractable() ? LayoutSurvey::PathOf(control->node()) : ""}};
    return j.dump();
}

// The browser's implementation of the input factory; neither the display nor the controller flag
// affects it. The caller owns the result, and its constructor already attaches the page's
// listeners.
std::unique_ptr<InputSource> CreateDeviceInput(Display& /*display*/, bool /*gameControllers*/) {
    return std::make_unique<BrowserInput>();
}

}  // namespace engine
