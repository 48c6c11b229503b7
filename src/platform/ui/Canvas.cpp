/*
 * Lays out, draws and hit-tests widget trees through one top-down walk: a node's visit is built
 * from its parent's and carries rectangle, transform, alpha, clip and touch flags. Drawing and hit
 * testing share that walk, so among the nodes that stop touches the last one drawn wins. The
 * canvas registry, the touches in progress and the open dropdown are static, shared by all
 * canvases. A touch gets an entry when it begins, may turn from a press into a scroll drag as it
 * moves, and loses its entry just before its end is handled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Globals.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFocus.h"

namespace engine {
namespace {
long g_canvasSerial = 0;
// Compared with the product of nested group alphas, which can get tiny without reaching zero: two
// groups at 0.03 give 0.0009, and that subtree is skipped.
constexpr float kInvisibleAlpha = 0.001f;

// A new run starts with no press in progress from an earlier one.
const GlobalState kPresses(GlobalScope::Run, &Canvas::ResetInput);

// A finger must travel this far before a scroll view takes the touch from a button.
float DragThreshold() {
    // One percent of the screen height, but at least 8 pixels: 1920 gives 19.2, while 600 would
    // give 6 and is raised to 8.
    return std::max(8.0f, static_cast<float>(Input::screenHeight()) * 0.01f);
}

bool HasEnabled(const Node* node, bool (*test)(const Widget*)) {
    for (Widget* w : node->GetComponents<Widget>())
        if (w->enabled() && test(w))
            return true;
    return false;
}

// What a visited node's own components add: whether it clips its children, and its enabled
// canvas groups' alpha, interactability and raycast blocking on top of its parent's.
void ApplyOwnRules(UiVisit& v, const Node* node) {
    // Assigned, not combined: the visit starts as a copy of the parent's, and the parent's
    // clipping flag must not pass on to this node.
    v.clipsChildren = HasEnabled(node, [](const Widget* w) { return w->ClipsChildren(); });
    for (CanvasGroup* g : node->GetComponents<CanvasGroup>()) {
        if (!g->enabled())
            continue;
        // Builds on the inherited values, so a group at 0.5 under another at 0.5 ends at 0.25, and
        // a group cannot switch back on what one above it switched off.
        v.alpha *= g->alpha;
        v.interactable = v.interactable && g->interactable;
        v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
    }
}
}  // namespace

Canvas::Canvas() : serial_(++g_canvasSerial) {}

// --- Scaling -----------------------------------------------------------------------------

UiRect Canvas::safeRect() {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    const ScreenInsets in = Input::safeArea();
    // At least one pixel each way, even if the insets exceed the screen, so the scale stays above
    // zero and can be divided by.
    return {in.left, in.bottom, std::max(1.0f, w - in.left - in.right),
            std::max(1.0f, h - in.top - in.bottom)};
}

bool Canvas::landscape() {
    const UiRect safe = safeRect();
    return safe.width > safe.height;
}

glm::vec2 Canvas::orientedReference() const {
    // Sorting the sides makes the order in which the reference was given irrelevant: 1920 x 1080
    // and 1080 x 1920 mean the same.
    const glm::vec2 portrait{std::min(referenceResolution.x, referenceResolution.y),
                             std::max(referenceResolution.x, referenceResolution.y)};
    return landscape() ? glm::vec2(portrait.y, portrait.x) : portrait;
}

float Canvas::scaleFactor() const {
    const UiRect safe = safeRect();
    const glm::vec2 ref = orientedReference();
    if (ref.x <= 0 || ref.y <= 0)
        return 1.0f;
    // The tighter axis decides. A 540 x 1200 safe area against 1080 x 1920 gives min(0.5, 0.625) =
    // 0.5, and rect() is then 1080 x 2400 units.
    return std::min(safe.width / ref.x, safe.height / ref.y);
}

UiRect Canvas::rect() const {
    const UiRect safe = safeRect();
    const float s = scaleFactor();
    return {0.0f, 0.0f, safe.width / s, safe.height / s};
}

UiRect Canvas::screenRectInUnits() const {
    const UiRect safe = safeRect();
    const float s = scaleFactor();
    // Unit (0, 0) is the safe area's corner, so the screen starts at negative coordinates: a
    // bottom inset of 60 pixels at scale 0.5 puts its lower edge at -120.
    return {-safe.x / s, -safe.y / s, static_cast<float>(Input::screenWidth()) / s,
            static_cast<float>(Input::screenHeight()) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 units) const {
    return units * scaleFactor() + safeRect().min();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixels) const {
    return (pixels - safeRect().min()) / scaleFactor();
}

// --- Walking the tree --------------------------------------------------------------------

UiVisit Canvas::RootVisit() const {
    UiVisit v;
    v.node = node();
    v.layout = rect();
    float s = scaleFactor();
    // The same mapping as CanvasToScreen, kept in the visit so that the nodes below can compose
    // their own scale onto it.
    v.toScreen = {glm::vec2(s), safeRect().min()};
    v.landscape = landscape();
    v.screen = v.toScreen.Apply(v.layout);
    v.screenHeight = static_cast<float>(Input::screenHeight());
    ApplyOwnRules(v, node());
    return v;
}

UiVisit Canvas::ChildVisit(const UiVisit& parent, Node* child) const {
    // Whatever is not overwritten below is inherited: alpha, touch flags, clip, orientation and
    // screen height.
    UiVisit v = parent;
    v.node = child;
    RectTransform* rt = child->GetComponent<RectTransform>();
    // A node that fills the screen ignores its parent's rectangle; one without a RectTransform
    // takes that rectangle unchanged and scales about its centre.
    UiRect parentRect = (rt && rt->fillScreen) ? screenRectInUnits() : parent.layout;
    v.layout = rt ? rt->Layout(parentRect, parent.landscape) : parentRect;
    glm::vec2 pivot = rt ? rt->Placement(parent.landscape).pivot : glm::vec2(0.5f);
    glm::vec2 pivotPoint = v.layout.min() + v.layout.size() * pivot;
    glm::vec3 s = child->localScale();
    // Local scale changes only the transform, not the layout, so children are still laid out in
    // the unscaled rectangle and grow or shrink with it on screen.
    v.toScreen = parent.toScreen.ScaledAbout(pivotPoint, glm::vec2(s.x, s.y));
    v.screen = v.toScreen.Apply(v.layout);
    // The clip comes from the parent's rectangle, so a clipping node limits its children but not
    // itself. Nested clips intersect and can only get smaller.
    if (parent.clipsChildren) {
        v.clip = parent.clipped ? UiRect::Intersect(parent.clip, parent.screen) : parent.screen;
        v.clipped = true;
    }
    ApplyOwnRules(v, child);
    return v;
}

void Canvas::WalkNode(const UiVisit& visit, const std::function<bool(const UiVisit&)>& enter,
                      const std::function<void(const UiVisit&)>& exit) const {
    // Refusing a node skips its children and its exit call too, so exit runs only for nodes that
    // were entered; the clip push and pop in DrawAll rely on that pairing.
    if (!enter(visit))
        return;
    for (Node* child : visit.node->children()) {
        if (!child->activeSelf())
            continue;
        // A nested canvas draws itself.
        if (Canvas* inner = child->GetComponent<Canvas>(); inner && inner->enabled())
            continue;
        UiVisit cv = ChildVisit(visit, child);
        if (cv.alpha <= kInvisibleAlpha)
            continue;
        WalkNode(cv, enter, exit);
    }
    if (exit)
        exit(visit);
}

void Canvas::Walk(const std::function<bool(const UiVisit&)>& enter,
                  const std::function<void(const UiVisit&)>& exit) const {
    // Ancestors are checked here once. Below the root activeSelf() is enough, because the walk
    // reaches a child only through active parents.
    if (!node() || !node()->activeInHierarchy())
        return;
    UiVisit root = RootVisit();
    if (root.alpha <= kInvisibleAlpha)
        return;
    WalkNode(root, enter, exit);
}

UiRect Canvas::ScreenRectOf(const Node* target) const {
    UiVisit v = VisitOf(target);
    return v.node ? v.screen : UiRect{};
}

UiVisit Canvas::VisitOf(const Node* target) const {
    std::vector<Node*> chain;
    // Collects the path from the target up to this canvas, then replays it downwards with the same
    // steps as the walk. Neither activity nor alpha is tested, so a hidden node has a visit too.
    for (Node* n = const_cast<Node*>(target); n; n = n->parent()) {
        chain.push_back(n);
        if (n == node())
            break;
    }
    if (chain.empty() || chain.back() != node())
        return {};
    UiVisit v = RootVisit();
    // Starts just below the canvas' own entry at the back: with three entries it visits index 1,
    // then 0; for the canvas node itself it does not run.
    for (size_t i = chain.size() - 1; i-- > 0;)
        v = ChildVisit(v, chain[i]);
    return v;
}

// --- Registry ----------------------------------------------------------------------------

void Canvas::OnEnable() {
    // Enabling twice must not list a canvas twice, or it would be drawn twice.
    if (std::find(registry_.begin(), registry_.end(), this) == registry_.end())
        registry_.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(registry_, this);
    // With no canvas left nothing routes the end of a touch, so presses in progress are released
    // here.
    if (registry_.empty())
        ResetInput();
}

// Returns a sorted copy, so a canvas enabled or disabled during a caller's loop does not disturb
// the iteration. Equal sorting orders fall back to creation order, the newer canvas in front.
std::vector<Canvas*> Canvas::Canvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry_)
        if (c->IsAlive() && c->isActiveAndEnabled())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->serial_ < b->serial_;
    });
    return out;
}

void Canvas::Update() {
    // The first started canvas routes the frame's touches for all of them.
    for (Canvas* c : Canvases()) {
        if (!c->started())
            continue;
        if (c == this)
            ProcessInput();
        return;
    }
}

void Canvas::OnGui() {
    auto all = Canvases();
    if (!all.empty() && all.front() == this)
        DrawAll();
}

// --- Drawing -----------------------------------------------------------------------------

void Canvas::DrawAll() {
    Gui::SetLayer(GuiLayer::Canvas);
    for (Canvas* c : Canvases()) {
        c->Walk(
            [&](const UiVisit& v) {
                for (Widget* w : v.node->GetComponents<Widget>())
                    if (w->enabled())
                        w->Draw(v);
                if (v.clipsChildren) {
                    // Pushed after the node's own widgets are drawn, so they are not cut by it,
                    // and already intersected with the inherited clip.
                    UiRect r = v.clipped ? UiRect::Intersect(v.clip, v.screen) : v.screen;
                    Gui::PushClip(v.Gui(r));
                }
                return true;
            },
            [&](const UiVisit& v) {
                if (v.clipsChildren)
                    Gui::PopClip();
            });
    }
    // Drawn after all canvases to lie above them; the open list comes last and so covers the focus
    // as well.
    UiFocus::Draw();
    if (Dropdown* d = popup_.get(); d && d->isActiveAndEnabled())
        d->DrawPopup();
    Gui::SetLayer(GuiLayer::Overlay);
}

// --- Hit testing -------------------------------------------------------------------------

Canvas::Hit Canvas::RaycastHit(glm::vec2 p) {
    Hit best;
    for (Canvas* c : Canvases()) {
        c->Walk([&](const UiVisit& v) {
            if (v.blocksRaycasts && v.Hits(p) &&
                HasEnabled(v.node, [](const Widget* w) { return w->IsRaycastTarget(); })) {
                // Later visits are drawn in front, so each match replaces the one before and the
                // walk must run to the end.
                best.node = v.node;
                best.visit = v;
            }
            return true;
        });
    }
    return best;
}

Node* Canvas::Raycast(glm::vec2 screenPos) {
    if (Dropdown* d = popup_.get(); d && d->isActiveAndEnabled() && d->PopupRowAt(screenPos) >= 0)
        return d->node();
    return RaycastHit(screenPos).node;
}

// Climbs to the nearest enabled selectable. A disabled one is passed over, but a non-interactable
// one is returned, so a press on it does not fall to a selectable further up.
Selectable* Canvas::SelectableFor(Node* n) {
    for (; n; n = n->parent())
        for (Selectable* s : n->GetComponents<Selectable>())
            if (s->isActiveAndEnabled())
                return s;
    return nullptr;
}

ScrollRect* Canvas::ScrollFor(Node* n) {
    for (; n; n = n->parent())
        if (ScrollRect* s = n->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
            return s;
    return nullptr;
}

// --- Touch routing -----------------------------------------------------------------------

Canvas::Pointer* Canvas::FindPointer(int finger) {
    // The result points into the vector and is invalid once an entry is added or erased.
    for (Pointer& p : pointers_)
        if (p.finger == finger)
            return &p;
    return nullptr;
}

bool Canvas::IsTouchOnUi(int fingerId) {
    Pointer* p = FindPointer(fingerId);
    return p && p->onUi;
}

void Canvas::ResetInput() {
    for (Pointer& p : pointers_)
        if (Selectable* s = p.press.get())
            s->SetPressed(false);
    pointers_.clear();
}

void Canvas::SetOpenPopup(Dropdown* dropdown) {
    Dropdown* old = popup_.get();
    // Replaced before the old list closes: ClosePopup clears the popup only while it is still the
    // registered one, so it neither wipes the new entry nor recurses.
    popup_ = dropdown;
    if (old && old != dropdown)
        old->ClosePopup();
}

Dropdown* Canvas::openPopup() {
    return popup_.get();
}

void Canvas::HandleBegan(const Touch& t) {
    if (FindPointer(t.fingerId))
        std::erase_if(pointers_, [&](const Pointer& p) { return p.finger == t.fingerId; });
    Pointer p;
    p.finger = t.fingerId;
    p.start = t.position;
    // An open dropdown list takes the touch: a row is pressed; a touch anywhere else closes
    // the list and goes no further (so a touch on the dropdown itself does not reopen it).
    if (Dropdown* d = popup_.get(); d && d->isActiveAndEnabled()) {
        p.onUi = true;
        // The row tells the later phases whose touch this is: 0 or more is a list row, -1 a touch
        // that goes no further, and the default -2 an ordinary one.
        p.popupRow = d->PopupRowAt(t.position);
        if (p.popupRow < 0) {
            p.popupRow = -1;
            d->ClosePopup();
        }
        pointers_.push_back(p);
        return;
    }
    // The overlay's immediate-mode controls (the developer tools) are drawn over every canvas
    // and take the touch: like a touch beside an open list, it goes no further.
    if (ImmediateGui::IsOverControl(t.position)) {
        p.onUi = true;
        p.popupRow = -1;
        pointers_.push_back(p);
        return;
    }
    // Stored before the hit test, so a touch that lands on nothing is still tracked, with onUi
    // false.
    pointers_.push_back(p);
    Pointer& stored = pointers_.back();
    Hit h = RaycastHit(t.position);
    if (!h.node)
        return;
    stored.onUi = true;
    stored.scroll = ScrollFor(h.node);
    Selectable* s = SelectableFor(h.node);
    if (s && s->IsInteractable()) {
        stored.press = s;
        s->SetPressed(true);
    }
}

void Canvas::HandleMoved(Pointer& p, const Touch& t) {
    if (p.popupRow >= -1)
        return;
    if (ScrollRect* sr = p.scroll.get()) {
        // Measured from where the touch began, not per frame. With a threshold of 19.2, 15 pixels
        // is still a press; at 25 the drag starts and passes on all 25.
        if (!p.dragging && glm::length(t.position - p.start) > DragThreshold()) {
            p.dragging = true;
            if (Selectable* s = p.press.get())
                s->SetPressed(false);
            p.press.reset();
            sr->OnBeginDrag();
            // The travel up to the threshold counts too, so the content follows the finger.
            sr->OnDrag(t.position - p.start);
            return;
        }
        if (p.dragging) {
            sr->OnDrag(t.deltaPosition);
            return;
        }
    }
    if (Selectable* s = p.press.get()) {
        Hit h = RaycastHit(t.position);
        // Sliding off only lifts the pressed look; the press is kept, so sliding back shows it
        // again and can still click.
        s->SetPressed(h.node && SelectableFor(h.node) == s);
    }
}

void Canvas::HandleEnded(Pointer& p, const Touch& t, bool canceled) {
    if (p.popupRow >= 0) {
        Dropdown* d = popup_.get();
        // Choosing a row needs the finger to end on the row it began on; otherwise the list stays
        // open.
        if (d && !canceled && d->PopupRowAt(t.position) == p.popupRow)
            d->PopupSelect(p.popupRow);
        return;
    }
    if (p.popupRow == -1)
        return;
    if (p.dragging) {
        if (ScrollRect* sr = p.scroll.get())
            sr->OnEndDrag();
        return;
    }
    Selectable* s = p.press.get();
    if (!s)
        return;
    // Released before anything else, so a canceled touch does not leave the widget looking
    // pressed. Interactability is tested again because it may have changed since the touch began.
    s->SetPressed(false);
    if (canceled || !s->IsInteractable())
        return;
    Hit h = RaycastHit(t.position);
    if (h.node && SelectableFor(h.node) == s)
        s->OnClick();
}

void Canvas::ProcessInput() {
    // Fingers that vanished without an end (a scene change) are forgotten.
    std::erase_if(pointers_, [](const Pointer& p) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == p.finger)
                return false;
        return true;
    });
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                HandleBegan(t);
                break;
            // A finger that stayed where it was changes nothing: only a change is hit-tested.
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Moved:
                // There is no entry when the finger's beginning was not routed here or ResetInput
                // dropped it.
                if (Pointer* p = FindPointer(t.fingerId))
                    HandleMoved(*p, t);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Pointer* p = FindPointer(t.fingerId)) {
                    // Copy out: a click may open a scene or change the pointer list.
                    Pointer copy = *p;
                    std::erase_if(pointers_,
                                  [&](const Pointer& q) { return q.finger == t.fingerId; });
                    HandleEnded(copy, t, t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
    // The wheel scrolls the scroll view under the pointer (an open list takes nothing of it).
    if (!popup_)
        for (const WheelTurn& w : Input::wheelTurns())
            if (ScrollRect* sr = ScrollFor(RaycastHit(w.position).node))
                sr->OnWheel(w.notches);
    UiFocus::ProcessInput();
}

}  // namespace engine
