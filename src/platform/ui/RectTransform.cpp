/*
 * Computes a node's rectangle from its anchors, pivot, offset and size. `Placement` chooses the
 * arrangement for the orientation and applies slide and mirroring, and `RectPlacement::Layout`
 * turns the result into a rectangle inside the parent's. Screen pixels are left to the canvas,
 * which `ScreenRect` asks.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"

namespace engine {

// The anchor doubles as the pivot: anchor (1, 1) with position (-20, -20) puts the widget's top
// right corner 20 units in from the parent's.
RectPlacement RectPlacement::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return {anchor, anchor, anchor, position, size};
}

// With insets of 10 left and 30 right, the offset is -10 and the size change -40; in a parent 100
// wide that gives a span from 10 to 70.
RectPlacement RectPlacement::Stretched(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 insetMin,
                                       glm::vec2 insetMax) {
    // Edges at anchor + insetMin and anchor - insetMax; with the pivot centred the offset is
    // half the difference of the insets.
    return {aMin, aMax, {0.5f, 0.5f}, (insetMin - insetMax) * 0.5f, -(insetMin + insetMax)};
}

RectPlacement RectPlacement::Mirrored() const {
    RectPlacement m = *this;
    // Reflection swaps the sides, so the new minimum comes from the old maximum: anchors 0.1 to
    // 0.4 become 0.6 to 0.9.
    m.anchorMin = {1.0f - anchorMax.x, anchorMin.y};
    m.anchorMax = {1.0f - anchorMin.x, anchorMax.y};
    m.pivot = {1.0f - pivot.x, pivot.y};
    m.anchoredPosition = {-anchoredPosition.x, anchoredPosition.y};
    return m;
}

UiRect RectPlacement::Layout(const UiRect& parent) const {
    glm::vec2 pmin = parent.min();
    glm::vec2 psize = parent.size();
    glm::vec2 a0 = pmin + psize * anchorMin;
    glm::vec2 a1 = pmin + psize * anchorMax;
    glm::vec2 size = (a1 - a0) + sizeDelta;
    // The pivot also picks the reference point between the anchors. In a parent 200 wide from 0,
    // with both anchors at 0.5, pivot 0, offset 10 and size 100, the rectangle starts at 110.
    glm::vec2 anchorRef = a0 + (a1 - a0) * pivot;
    glm::vec2 pivotPoint = anchorRef + anchoredPosition;
    glm::vec2 origin = pivotPoint - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SetPlacement(RectPlacement::At(anchor, position, size));
}

void RectTransform::Stretch(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 insetMin,
                            glm::vec2 insetMax) {
    SetPlacement(RectPlacement::Stretched(aMin, aMax, insetMin, insetMax));
}

// Leaves `landscape`, `mirrored` and `slide` alone, so a landscape canvas goes on using
// `landscape` when it is set.
void RectTransform::SetPlacement(const RectPlacement& p) {
    anchorMin = p.anchorMin;
    anchorMax = p.anchorMax;
    pivot = p.pivot;
    anchoredPosition = p.anchoredPosition;
    sizeDelta = p.sizeDelta;
}

RectPlacement RectTransform::Placement(bool onLandscape) const {
    RectPlacement p = onLandscape && landscape
                          ? *landscape
                          : RectPlacement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    // Added before mirroring, so a slide to the right moves a mirrored node to the left.
    p.anchoredPosition += slide;
    return mirrored ? p.Mirrored() : p;
}

UiRect RectTransform::Layout(const UiRect& parent, bool onLandscape) const {
    return Placement(onLandscape).Layout(parent);
}

Canvas* RectTransform::canvas() const {
    return node() ? node()->GetComponentInParent<Canvas>() : nullptr;
}

UiRect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    if (!c)
        return {};
    return c->ScreenRectOf(node());
}

RectTransform* RectTransform::Of(Node* node) {
    if (!node)
        return nullptr;
    if (auto* rt = node->GetComponent<RectTransform>())
        return rt;
    return node->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(Node* parent, std::string name) {
    if (!parent)
        return nullptr;
    return parent->AddChild(std::move(name))->AddComponent<RectTransform>();
}

}  // namespace engine
