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

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // Lay out against the whole screen instead of the parent's rectangle (backdrops, dimmers
    // and bands that reach the sides of landscape windows, also from inside a panel that lives
    // in the portrait column). Meant for nodes with no scaled ancestor.
    bool fillScreen = false;

    // Anchored at one point of the parent (anchorMin = anchorMax = pivot = `anchor`), with a
    // fixed size and an offset from that point.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Stretched between two anchors with edge insets (left, bottom) and (right, top).
    void Stretch(glm::vec2 aMin = {0, 0}, glm::vec2 aMax = {1, 1}, glm::vec2 insetMin = {0, 0},
                 glm::vec2 insetMax = {0, 0});

    // This node's rectangle given its parent's, in the parent's layout units.
    UiRect Layout(const UiRect& parent) const;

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
