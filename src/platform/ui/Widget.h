#pragma once
// Base of everything a canvas draws or hit-tests on a widget node. The canvas walks its
// subtree in hierarchy order (a node, then its children, front-most last) and calls Draw on
// every enabled widget of each active node.

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

namespace engine {

class RectTransform;

// What the canvas knows about a node while walking its tree.
struct UiVisit {
    Node* node = nullptr;
    UiRect layout;         // the node's rectangle in layout (canvas) units
    UiTransform toScreen;  // layout units to screen pixels (y up), with every ancestor's scale
    UiRect screen;         // the node's rectangle on screen, pixels, y up
    float alpha = 1.0f;    // product of the canvas groups above and on the node
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipsChildren = false;  // the node's children are clipped to its rectangle
    bool clipped = false;        // a clipping ancestor (scroll view) limits drawing and hits
    UiRect clip;                 // screen pixels, y up
    float screenHeight = 0;      // for conversion to the overlay's top-left origin
    bool landscape = false;      // the canvas lays out its landscape arrangement

    GuiRect gui() const { return ToGuiRect(screen, screenHeight); }
    GuiRect Gui(const UiRect& screenRect) const { return ToGuiRect(screenRect, screenHeight); }
    // Pixels per layout unit (vertical), for font sizes, radii and line widths.
    float pixelScale() const { return toScreen.scale.y; }
    // Whether a screen point is on this node and not clipped away.
    bool Hits(glm::vec2 p) const { return screen.Contains(p) && (!clipped || clip.Contains(p)); }
};

class Widget : public Component {
  public:
    // Draws the widget in the canvas layer (the canvas has set the layer and clip).
    virtual void Draw(const UiVisit& visit) { (void)visit; }
    // Whether a touch on this node's rectangle stops here (the front-most target gets it).
    virtual bool IsRaycastTarget() const { return false; }
    // Whether the node's children are clipped to its rectangle.
    virtual bool ClipsChildren() const { return false; }
};

}  // namespace engine
