/*
 * Moves a content rectangle behind a viewport by drag, wheel, glide or request, measuring in
 * screen pixels and writing the result to the content's anchoredPosition. Drag, wheel, glide and
 * ScrollToShow all go through MoveBy, which shifts the content and then has Clamp pull it back to
 * the edges. OnDrag builds up a speed, OnEndDrag hands it to velocity_, and Update spends it only
 * while no drag is on. Every move measures first and does nothing when the measurement is not
 * valid.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {
struct Geometry {
    UiRect viewport, content;  // screen pixels
    float pixelScale = 1.0f;   // pixels per layout unit of the content's parent
    bool valid = false;
};

Geometry Measure(const ScrollRect& s) {
    Geometry g;
    RectTransform* ct = s.content.get();
    Canvas* c = s.node() ? s.node()->GetComponentInParent<Canvas>() : nullptr;
    if (!ct || !c || !ct->node() || !ct->node()->parent())
        return g;
    UiVisit vp = c->VisitOf(s.node());
    UiVisit cv = c->VisitOf(ct->node());
    UiVisit parent = c->VisitOf(ct->node()->parent());
    if (!vp.node || !cv.node || !parent.node)
        return g;
    g.viewport = vp.screen;
    g.content = cv.screen;
    // The floor keeps the later divisions by pixelScale finite when the parent is scaled to zero.
    g.pixelScale = std::max(1e-4f, parent.pixelScale());
    g.valid = true;
    return g;
}

// How far (pixels) the content must move along one axis to sit inside the viewport.
float Fix(float cMin, float cSize, float vMin, float vSize, bool pinToMax) {
    float cMax = cMin + cSize, vMax = vMin + vSize;
    // Content that fits is pinned to one edge, so it cannot float. Longer content moves only when
    // a gap shows: with a viewport of 100 to 500 and content of 150 to 1150, the result is -50.
    if (cSize <= vSize)
        return pinToMax ? vMax - cMax : vMin - cMin;
    if (cMax < vMax)
        return vMax - cMax;
    if (cMin > vMin)
        return vMin - cMin;
    return 0.0f;
}
}  // namespace

void ScrollRect::OnBeginDrag() {
    dragging_ = true;
    velocity_ = {0.0f, 0.0f};
    dragSpeed_ = {0.0f, 0.0f};
}

void ScrollRect::OnDrag(glm::vec2 delta) {
    if (!horizontal)
        delta.x = 0.0f;
    if (!vertical)
        delta.y = 0.0f;
    MoveBy(delta);
    float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    // Averages each frame's speed with the earlier ones, so one uneven frame does not decide the
    // glide. From rest, 10 pixels in 0.02 s is 500 per second and gives 250; the same again gives
    // 375.
    dragSpeed_ = glm::mix(dragSpeed_, delta / dt, 0.5f);
}

void ScrollRect::OnEndDrag() {
    dragging_ = false;
    velocity_ = inertia ? dragSpeed_ : glm::vec2(0.0f);
}

void ScrollRect::OnWheel(float notches) {
    if (dragging_ || !vertical || !std::isfinite(notches))
        return;
    Geometry g = Measure(*this);
    if (!g.valid)
        return;
    velocity_ = {0.0f, 0.0f};
    // y points up, so a positive notch lowers the content and uncovers its top.
    MoveBy({0.0f, -notches * wheelStep * g.pixelScale});
}

void ScrollRect::ScrollToShow(const UiRect& r) {
    Geometry g = Measure(*this);
    if (!g.valid || dragging_)
        return;
    glm::vec2 move{0.0f};
    if (vertical) {
        const float top = g.viewport.y + g.viewport.height, rTop = r.y + r.height;
        // A rectangle too tall to fit lines up by its top, even if its bottom is then cut off.
        if (r.height >= g.viewport.height || rTop > top)
            move.y = top - rTop;
        else if (r.y < g.viewport.y)
            move.y = g.viewport.y - r.y;
    }
    if (horizontal) {
        const float right = g.viewport.x + g.viewport.width, rRight = r.x + r.width;
        if (r.width >= g.viewport.width || r.x < g.viewport.x)
            move.x = g.viewport.x - r.x;
        else if (rRight > right)
            move.x = right - rRight;
    }
    if (move == glm::vec2(0.0f))
        return;
    velocity_ = {0.0f, 0.0f};
    MoveBy(move);
}

void ScrollRect::MoveBy(glm::vec2 pixels) {
    Geometry g = Measure(*this);
    if (!g.valid)
        return;
    content->anchoredPosition += pixels / g.pixelScale;
    Clamp();
}

void ScrollRect::Clamp() {
    Geometry g = Measure(*this);
    if (!g.valid)
        return;
    glm::vec2 fix{0.0f};
    if (horizontal)
        fix.x = Fix(g.content.x, g.content.width, g.viewport.x, g.viewport.width, false);
    if (vertical)
        fix.y = Fix(g.content.y, g.content.height, g.viewport.y, g.viewport.height, true);
    // Hitting an edge ends the glide on that axis alone; the other keeps its speed.
    if (fix.x != 0.0f)
        velocity_.x = 0.0f;
    if (fix.y != 0.0f)
        velocity_.y = 0.0f;
    content->anchoredPosition += fix / g.pixelScale;
}

void ScrollRect::Update() {
    if (dragging_ || !content)
        return;
    float dt = Time::unscaledDeltaTime();
    if (glm::length(velocity_) > 1.0f && dt > 0.0f) {
        MoveBy(velocity_ * dt);
        // The power of dt makes the slowdown independent of frame rate: two frames of 0.01 s leave
        // the same fraction as one of 0.02 s.
        velocity_ *= std::pow(decelerationRate, dt);
    } else {
        velocity_ = {0.0f, 0.0f};
        // Even at rest the content is clamped, so a change of its size or the viewport's is
        // corrected here.
        Clamp();
    }
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    Geometry g = Measure(*this);
    if (!g.valid)
        return;
    float range = g.content.height - g.viewport.height;
    if (range <= 0.0f)
        return;
    // A t that is not finite counts as 1, the top.
    t = std::clamp(std::isfinite(t) ? t : 1.0f, 0.0f, 1.0f);
    // At t = 1 the content's top meets the viewport's top; at 0 the bottoms meet.
    float wantMin = g.viewport.y - range * t;
    content->anchoredPosition.y += (wantMin - g.content.y) / g.pixelScale;
    velocity_ = {0.0f, 0.0f};
}

float ScrollRect::verticalNormalizedPosition() const {
    Geometry g = Measure(*this);
    float range = g.content.height - g.viewport.height;
    if (!g.valid || range <= 0.0f)
        return 1.0f;
    // Inverts the setter: viewport y 100, content y -50 and range 600 give 0.25.
    return std::clamp((g.viewport.y - g.content.y) / range, 0.0f, 1.0f);
}

}  // namespace engine
