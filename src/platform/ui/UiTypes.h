#pragma once
// Small value types shared by the widgets: rectangles in canvas units (origin bottom left,
// y up, like touch positions), the scale-and-offset map from canvas units to screen pixels,
// and a listener list for widget events.

#include <algorithm>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Gui.h"

namespace engine {

// An axis-aligned rectangle with y up: (x, y) is the bottom-left corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The overlap of two rectangles (zero-sized when they do not meet).
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.width, b.x + b.width);
        float y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// p ↦ p * scale + offset. Maps a widget's layout units to screen pixels (y up); a node's scale
// composes into it so a scaled panel scales its whole subtree about each pivot.
struct UiTransform {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
    UiRect Apply(const UiRect& r) const {
        glm::vec2 a = Apply(r.min()), b = Apply(r.max());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // This map after scaling by `s` about `pivot` (a point in layout units).
    UiTransform ScaledAbout(glm::vec2 pivot, glm::vec2 s) const {
        return {scale * s, (pivot - pivot * s) * scale + offset};
    }
};

// A screen rectangle with y up converted to the overlay's top-left origin.
inline GuiRect ToGuiRect(const UiRect& screen, float screenHeight) {
    return {screen.x, screenHeight - (screen.y + screen.height), screen.width, screen.height};
}

// Listeners of a widget event. Invoke runs over a copy, so a listener may add or remove
// listeners (or destroy the widget) safely.
template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy)
            if (l)
                l(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

// 8-bit RGBA to the float colour the widgets use.
inline glm::vec4 Rgba8(int r, int g, int b, int a = 255) {
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                     static_cast<float>(a)) /
           255.0f;
}

}  // namespace engine
