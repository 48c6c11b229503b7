#pragma once
// Layout of a widget node inside its parent's rectangle, in canvas units (the reference
// resolution; origin bottom left, y up):
//   anchorMin / anchorMax  fractions of the parent rectangle the corners are tied to;
//   pivot                  fraction of the own rectangle that anchoredPosition places, and the
//                          point the node's scale is applied about;
//   anchoredPosition       offset of the pivot from the anchor point (anchors' pivot blend);
//   sizeDelta              size added to the anchored span (the whole size when the anchors
//                          coincide).
// A node under a canvas without a RectTransform fills its parent's rectangle.
// These fields are the node's arrangement on a portrait canvas, and on a landscape one too
// unless `landscape` gives another. A mirrored node is laid out reflected left to right; a
// slide moves it from its laid-out place.

#include <glm/vec2.hpp>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

namespace engine {

class Canvas;

// One arrangement of a node in its parent: anchors, pivot, offset and size as below.
struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Anchored at one point of the parent with a fixed size (see RectTransform::Place).
    static RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Stretched between two anchors with edge insets (see RectTransform::Stretch).
    static RectPlacement Stretched(glm::vec2 aMin = {0, 0}, glm::vec2 aMax = {1, 1},
                                   glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0});
    // The same place reflected left to right in the parent.
    RectPlacement Mirrored() const;
    // This placement's rectangle given the parent's, in the parent's layout units.
    UiRect Layout(const UiRect& parent) const;
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // Lay out against the whole screen instead of the parent's rectangle (backdrops, dimmers
    // and bands that reach the screen's edges, into the safe-area insets, also from inside a
    // panel). Meant for nodes with no scaled ancestor.
    bool fillScreen = false;
    // The arrangement on a landscape canvas, when it differs from the fields above.
    std::optional<RectPlacement> landscape;
    // Laid out reflected left to right (a control under the other hand's thumb).
    bool mirrored = false;
    // An offset from the laid-out place, in the parent's units, that animations move (panels
    // sliding in and out). It is apart from the placement, so a change of arrangement keeps it.
    glm::vec2 slide{0.0f};

    // Anchored at one point of the parent (anchorMin = anchorMax = pivot = `anchor`), with a
    // fixed size and an offset from that point.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Stretched between two anchors with edge insets (left, bottom) and (right, top).
    void Stretch(glm::vec2 aMin = {0, 0}, glm::vec2 aMax = {1, 1}, glm::vec2 insetMin = {0, 0},
                 glm::vec2 insetMax = {0, 0});

    // Takes `p` as the fields above (the portrait arrangement, or the only one).
    void SetPlacement(const RectPlacement& p);
    // The placement in use on a canvas of that orientation, mirrored when the node is.
    RectPlacement Placement(bool onLandscape) const;
    // This node's rectangle given its parent's, in the parent's layout units.
    UiRect Layout(const UiRect& parent, bool onLandscape = false) const;

    // The node's rectangle on screen in pixels (origin bottom left), following the canvas and
    // every scaled ancestor; empty when the node is under no canvas.
    UiRect ScreenRect() const;
    Canvas* canvas() const;

    // Gets the node's RectTransform, adding one when it has none.
    static RectTransform* Of(Node* node);
    // A new child of `parent` with a RectTransform.
    static RectTransform* Create(Node* parent, std::string name);
};

}  // namespace engine
