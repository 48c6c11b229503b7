#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Input.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

std::vector<Ref<const Object>> g_holders;
Ref<Selectable> g_focus;
long g_backFrame = -1;

// A new run starts with nothing focused and nobody holding the keys.
const GlobalState kFocus(GlobalScope::Run, &UiFocus::Reset);

// The selectable a press on `node` goes to: the nearest one on it or above it.
Selectable* SelectableFor(Node* node) {
    for (; node; node = node->parent())
        for (Selectable* s : node->GetComponents<Selectable>())
            if (s->isActiveAndEnabled())
                return s;
    return nullptr;
}

ScrollRect* ScrollAbove(const Node* node) {
    for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent())
        if (ScrollRect* s = n->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
            return s;
    return nullptr;
}

bool IsWithin(const Node* node, const Node* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// The rectangle a selectable is seen and moved to by: its focus frame's, else its own. A frame
// that is a text is as wide as the glyphs it draws (its box may reach past a narrow screen).
UiRect FrameRect(const Selectable* s) {
    const Node* n = s->focusFrame ? s->focusFrame.get() : s->node();
    Canvas* canvas = n ? n->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas)
        return {};
    const UiVisit v = canvas->VisitOf(n);
    const Text* text = s->focusFrame ? n->GetComponent<Text>() : nullptr;
    if (!text || !v.node)
        return v.screen;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    for (const PlacedText& p : text->LayoutIn(v)) {
        // Pieces lie from the box's top-left corner, y down.
        const float left = v.screen.x + p.x, top = v.screen.y + v.screen.height - p.y;
        x0 = any ? std::min(x0, left) : left;
        x1 = any ? std::max(x1, left + p.width) : left + p.width;
        y1 = any ? std::max(y1, top) : top;
        y0 = any ? std::min(y0, top - p.height) : top - p.height;
        any = true;
    }
    if (!any)
        return v.screen;
    // Room round the glyphs, as a button leaves round its caption.
    const float pad = (y1 - y0) * 0.3f;
    return {x0 - pad, y0 - pad * 0.5f, x1 - x0 + pad * 2.0f, y1 - y0 + pad};
}

bool Pressed(Key key) {
    return Input::GetKeyDown(key);
}

bool Pressed(PadButton b) {
    return Input::GetPadButtonDown(b);
}

bool DirectionPressed(UiFocus::Direction d) {
    switch (d) {
        case UiFocus::Direction::Right:
            return Pressed(Key::Right) || Pressed(PadButton::DPadRight) ||
                   Pressed(PadButton::LeftStickRight);
        case UiFocus::Direction::Left:
            return Pressed(Key::Left) || Pressed(PadButton::DPadLeft) ||
                   Pressed(PadButton::LeftStickLeft);
        case UiFocus::Direction::Up:
            return Pressed(Key::Up) || Pressed(PadButton::DPadUp) ||
                   Pressed(PadButton::LeftStickUp);
        case UiFocus::Direction::Down:
            return Pressed(Key::Down) || Pressed(PadButton::DPadDown) ||
                   Pressed(PadButton::LeftStickDown);
    }
    return false;
}

constexpr Key kConfirmKeys[] = {Key::Enter, Key::KeypadEnter, Key::Space};

bool ConfirmPressed() {
    return std::any_of(std::begin(kConfirmKeys), std::end(kConfirmKeys),
                       [](Key k) { return Pressed(k); }) ||
           Pressed(PadButton::A);
}

bool BackPressed() {
    return Pressed(Key::Escape) || Pressed(PadButton::Start) || Pressed(PadButton::B);
}

constexpr UiFocus::Direction kDirections[] = {UiFocus::Direction::Right, UiFocus::Direction::Left,
                                              UiFocus::Direction::Up, UiFocus::Direction::Down};

}  // namespace

void UiFocus::SetHeld(const Object* owner, bool held) {
    if (!owner)
        return;
    std::erase_if(g_holders, [&](const Ref<const Object>& h) { return !h || h.get() == owner; });
    if (held)
        g_holders.emplace_back(owner);
}

bool UiFocus::held() {
    std::erase_if(g_holders, [](const Ref<const Object>& h) { return !h; });
    return !g_holders.empty();
}

Selectable* UiFocus::focused() {
    Selectable* s = g_focus.get();
    return s && IsReachable(s) ? s : nullptr;
}

void UiFocus::Focus(Selectable* s, bool showRing) {
    g_focus = s;
    if (s && showRing)
        ringShown_ = true;
    if (s)
        BringIntoView(s);
}

namespace {

// Whether a touch at the selectable's centre (its `visit` on its canvas) presses it: nothing
// in front of it there. One scrolled out of sight is in reach while its scroll view is
// uncovered.
bool InReach(const Selectable* s, const UiVisit& visit) {
    const UiRect screen{0.0f, 0.0f, static_cast<float>(Input::screenWidth()),
                        static_cast<float>(Input::screenHeight())};
    const glm::vec2 c = visit.screen.centre();
    if (!visit.clipped || visit.clip.Contains(c))
        return screen.Contains(c) && SelectableFor(Canvas::Raycast(c)) == s;
    ScrollRect* scroll = ScrollAbove(s->node());
    Canvas* canvas = scroll ? scroll->node()->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas)
        return false;
    const UiRect view = UiRect::Intersect(canvas->ScreenRectOf(scroll->node()), screen);
    return view.width > 0.0f && view.height > 0.0f &&
           IsWithin(Canvas::Raycast(view.centre()), scroll->node());
}

// Shown and pressable: active, interactable and not faded out or let through by its groups.
bool Pressable(const Selectable* s, const UiVisit& v) {
    return s->IsInteractable() && v.interactable && v.blocksRaycasts && v.alpha > 0.001f;
}

}  // namespace

std::vector<Selectable*> UiFocus::Reachable() {
    struct Seen {
        Selectable* selectable;
        UiVisit visit;
    };
    std::vector<Seen> seen;
    for (Canvas* canvas : Canvas::Canvases())
        canvas->Walk([&](const UiVisit& v) {
            for (Selectable* s : v.node->GetComponents<Selectable>())
                if (Pressable(s, v)) {
                    seen.push_back({s, v});
                    break;
                }
            return true;
        });
    std::vector<Selectable*> out;
    for (const Seen& s : seen)
        if (InReach(s.selectable, s.visit))
            out.push_back(s.selectable);
    return out;
}

bool UiFocus::IsReachable(const Selectable* s) {
    if (!s || !s->isActiveAndEnabled())
        return false;
    // The one widget alone: its place through its ancestors, then a touch at its centre.
    Canvas* canvas = s->node()->GetComponentInParent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled())
        return false;
    const UiVisit v = canvas->VisitOf(s->node());
    return v.node && Pressable(s, v) && InReach(s, v);
}

Selectable* UiFocus::DefaultInReach() {
    Selectable* best = nullptr;
    UiRect bestRect;
    for (Selectable* s : Reachable()) {
        const UiRect r = FrameRect(s);
        const bool better = !best || s->focusPriority > best->focusPriority ||
                            (s->focusPriority == best->focusPriority &&
                             (r.y + r.height > bestRect.y + bestRect.height + 0.5f ||
                              (std::fabs(r.y + r.height - bestRect.y - bestRect.height) <= 0.5f &&
                               r.x < bestRect.x)));
        if (better) {
            best = s;
            bestRect = r;
        }
    }
    return best;
}

bool UiFocus::IsConfirmKey(Key key) {
    return std::find(std::begin(kConfirmKeys), std::end(kConfirmKeys), key) !=
           std::end(kConfirmKeys);
}

bool UiFocus::tookBackThisFrame() {
    return g_backFrame == Time::frameCount();
}

void UiFocus::BringIntoView(Selectable* s) {
    if (ScrollRect* scroll = ScrollAbove(s->node()))
        scroll->ScrollToShow(FrameRect(s));
}

void UiFocus::ProcessInput() {
    if (held()) {
        // The keys are play's: no ring shows until they come back.
        ringShown_ = false;
        return;
    }
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began)
            ringShown_ = false;
    if (PopupInput())
        return;
    // What is in reach is looked at only on a frame with a key or a button for the focus: a
    // menu waiting for the player costs nothing.
    bool anyKey = ConfirmPressed();
    for (Direction d : kDirections)
        anyKey = anyKey || DirectionPressed(d);
    if (!anyKey)
        return;
    if (g_focus && !IsReachable(g_focus.get()))
        g_focus.reset();
    for (Direction d : kDirections)
        if (DirectionPressed(d)) {
            ringShown_ = true;
            Move(d);
            return;
        }
    if (ConfirmPressed()) {
        ringShown_ = true;
        Confirm();
    }
}

void UiFocus::Move(Direction d) {
    Selectable* current = g_focus.get();
    if (!current) {
        Focus(DefaultInReach());
        return;
    }
    if (current->onNavigate && current->onNavigate(d))
        return;
    const glm::vec2 from = FrameRect(current).centre();
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : Reachable()) {
        if (s == current)
            continue;
        const glm::vec2 delta = FrameRect(s).centre() - from;
        float along = 0.0f, across = 0.0f;
        switch (d) {
            case Direction::Right:
                along = delta.x, across = delta.y;
                break;
            case Direction::Left:
                along = -delta.x, across = delta.y;
                break;
            case Direction::Up:
                along = delta.y, across = delta.x;
                break;
            case Direction::Down:
                along = -delta.y, across = delta.x;
                break;
        }
        across = std::fabs(across);
        // Within a cone of about 63 degrees each side of the direction; nearer the line wins.
        if (along <= 1.0f || across > along * 2.0f)
            continue;
        const float score = along + across * 2.5f;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (best)
        Focus(best);
}

void UiFocus::Confirm() {
    Selectable* target = g_focus.get();
    if (!target) {
        target = DefaultInReach();
        if (!target)
            return;
        Focus(target);
    }
    // A key pressed as the widget came up under it (a drop as the game ended) does not press it,
    // and the wait starts again: a key hammered on through that moment never does.
    if (Time::realtimeSinceStartup() - target->confirmWaitFrom() < target->confirmDelay) {
        target->RestartConfirmWait();
        return;
    }
    target->OnClick();
}

bool UiFocus::PopupInput() {
    Dropdown* d = Canvas::openPopup();
    if (!d || !d->isActiveAndEnabled() || !d->isOpen())
        return false;
    const int rows = static_cast<int>(d->options.size());
    const bool up = DirectionPressed(Direction::Up), down = DirectionPressed(Direction::Down);
    const bool confirm = ConfirmPressed(), back = BackPressed();
    if (up || down || confirm || back)
        ringShown_ = true;
    if (back) {
        d->ClosePopup();
        g_backFrame = Time::frameCount();
        return true;
    }
    if (d->keyRow < 0 && (up || down || confirm)) {
        d->keyRow = std::clamp(d->value(), 0, std::max(0, rows - 1));
        return true;
    }
    if (up)
        d->keyRow = std::max(0, d->keyRow - 1);
    else if (down)
        d->keyRow = std::min(rows - 1, d->keyRow + 1);
    else if (confirm && d->keyRow >= 0)
        d->PopupSelect(d->keyRow);
    return true;
}

UiRect UiFocus::RingRect(const UiRect& r) {
    const float grow = std::max(4.0f, static_cast<float>(Input::screenHeight()) * 0.006f);
    return {r.x - grow, r.y - grow, r.width + grow * 2.0f, r.height + grow * 2.0f};
}

glm::vec4 UiFocus::RingColor() {
    const float pulse = 0.5f + 0.5f * std::sin(Time::realtimeSinceStartup() * 5.0f);
    return {1.0f, 0.82f, 0.26f, 0.7f + 0.3f * pulse};
}

void UiFocus::Draw() {
    if (!ringShown_ || held())
        return;
    const Selectable* s = g_focus.get();
    if (!s || !IsReachable(s))
        return;
    UiRect r = FrameRect(s);
    if (ScrollRect* scroll = ScrollAbove(s->node()))
        if (Canvas* c = scroll->node()->GetComponentInParent<Canvas>())
            r = UiRect::Intersect(r, c->ScreenRectOf(scroll->node()));
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    const float sh = static_cast<float>(Input::screenHeight());
    const float line = std::max(3.0f, sh * 0.004f);
    const UiRect screen{0.0f, 0.0f, static_cast<float>(Input::screenWidth()), sh};
    const UiRect ring = UiRect::Intersect(RingRect(r), screen);
    const float round = std::min(ring.width, ring.height) * 0.22f;
    // A dark edge under the light ring keeps it visible on bright buttons and skies alike.
    Gui::DrawRect(ToGuiRect(ring, sh), {0.02f, 0.03f, 0.08f, 0.75f}, round, false, line * 2.2f);
    Gui::DrawRect(ToGuiRect(ring, sh), RingColor(), round, false, line);
}

void UiFocus::Reset() {
    g_focus.reset();
    g_holders.clear();
    g_backFrame = -1;
    ringShown_ = false;
}

}  // namespace engine
