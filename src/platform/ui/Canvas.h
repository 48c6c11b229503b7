#pragma once
// The root of a screen's widgets. A canvas lays its subtree out in reference units: the
// 1080 x 1920 portrait reference, turned to 1920 x 1080 on a landscape screen, scaled by the
// largest factor at which the whole reference fits inside the safe area (the screen without the
// insets the system keeps). The canvas' rectangle is the safe area: a screen longer or wider
// than the reference has more units along that side, never fewer, so widgets tied to the edges
// and corners spread out and what lies between them (the well, the scenery) gets the room.
// Nodes that fill the whole screen (backdrops) reach into the insets.
//
// Every frame the canvases, in sorting order, route touches to their widgets (Update) and draw
// them through the overlay in the canvas layer (OnGui), in hierarchy order.
//
// Touches: a Began goes to the front-most raycast target under the finger; the nearest
// selectable (button, toggle, dropdown) on it or above it is pressed, if interactable. A press
// clicks when the same finger ends over the same selectable. A scroll view above the target
// takes the touch over once the finger has moved past a small threshold, which cancels the
// press. A non-interactable button still stops the touch (nothing under it is pressed). The
// mouse wheel scrolls the scroll view under the pointer; the keyboard and game controllers
// reach the widgets through the focus (UiFocus), which the canvas runs after the touches.

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Widget.h"

namespace engine {

class Selectable;
class Dropdown;
class ScrollRect;

class Canvas : public Component {
  public:
    // The portrait reference; a landscape canvas uses it turned on its side.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // Canvases draw in increasing order (later ones in front) and are hit-tested front first.
    int sortingOrder = 0;

    Canvas();

    // Pixels per canvas unit for the current screen and safe area.
    float scaleFactor() const;
    // Whether the safe area is wider than it is tall: screens take their landscape arrangement.
    static bool landscape();
    // The reference turned to the screen's orientation, in canvas units.
    glm::vec2 orientedReference() const;
    // The screen without the safe-area insets, in pixels, origin bottom left.
    static UiRect safeRect();
    // The canvas' own rectangle in canvas units: (0, 0, width, height) of the safe area.
    UiRect rect() const;
    // The whole screen in canvas units, relative to the safe area's origin.
    UiRect screenRectInUnits() const;
    // Screen pixels (y up) of a node below this canvas; empty when it is not below it.
    UiRect ScreenRectOf(const Node* node) const;
    // Everything the walk knows about a node below this canvas (node is nullptr when the node
    // is not below it).
    UiVisit VisitOf(const Node* node) const;
    glm::vec2 CanvasToScreen(glm::vec2 units) const;
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;

    // Walks the active subtree in hierarchy order; `exit` runs after a node's children.
    void Walk(const std::function<bool(const UiVisit&)>& enter,
              const std::function<void(const UiVisit&)>& exit = {}) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGui() override;

    // Enabled canvases in drawing order.
    static std::vector<Canvas*> Canvases();
    // The front-most node under a screen point (pixels, origin bottom left) that stops touches,
    // over all canvases; nullptr when the point is over no widget.
    static Node* Raycast(glm::vec2 screenPos);
    static bool IsPointerOverUi(glm::vec2 screenPos) { return Raycast(screenPos) != nullptr; }
    // Whether this finger's current touch began on a widget (game touch controls may skip it).
    static bool IsTouchOnUi(int fingerId);

    // Routes this frame's touches and draws every canvas; the first canvas in order does this
    // from its Update / OnGui, so each runs once per frame.
    static void ProcessInput();
    static void DrawAll();
    // Forgets presses in progress (a scene change, tests).
    static void ResetInput();

    // The open dropdown list, drawn over everything and given touches first.
    static void SetOpenPopup(Dropdown* dropdown);
    static Dropdown* openPopup();

  private:
    struct Hit {
        Node* node = nullptr;
        UiVisit visit;
    };
    struct Pointer {
        int finger = 0;
        glm::vec2 start{0.0f};
        Ref<Selectable> press;
        Ref<ScrollRect> scroll;
        bool dragging = false;
        bool onUi = false;
        int popupRow = -2;  // a touch on the open dropdown list: its row (-1 outside)
    };

    static Hit RaycastHit(glm::vec2 screenPos);
    static Selectable* SelectableFor(Node* node);
    static ScrollRect* ScrollFor(Node* node);
    static Pointer* FindPointer(int finger);
    static void HandleBegan(const Touch& t);
    static void HandleMoved(Pointer& p, const Touch& t);
    static void HandleEnded(Pointer& p, const Touch& t, bool canceled);
    UiVisit RootVisit() const;
    UiVisit ChildVisit(const UiVisit& parent, Node* node) const;
    void WalkNode(const UiVisit& visit, const std::function<bool(const UiVisit&)>& enter,
                  const std::function<void(const UiVisit&)>& exit) const;

    long serial_;
    static inline std::vector<Canvas*> registry_;
    static inline std::vector<Pointer> pointers_;
    static inline Ref<Dropdown> popup_;
};

}  // namespace engine
