#pragma once
// A drawn widget with a colour: the base of Image and Text. The drawn colour is `color` times
// the tint of a button or toggle that uses it as its target, with alpha also multiplied by the
// canvas groups above it.

#include <glm/vec4.hpp>

#include "platform/ui/Widget.h"

namespace engine {

class Graphic : public Widget {
  public:
    glm::vec4 color{1.0f};
    // A graphic that is a raycast target stops touches on its rectangle even when transparent.
    bool raycastTarget = true;

    void SetColor(const glm::vec4& c) { color = c; }
    // Changes the alpha and keeps r, g, b.
    void SetAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }

    // Tint set by a selectable (pressed / disabled look); multiplies the drawn colour.
    void SetTint(const glm::vec4& t) { tint_ = t; }
    const glm::vec4& tint() const { return tint_; }

    glm::vec4 DrawColor(const UiVisit& v) const {
        glm::vec4 c = color * tint_;
        c.a *= v.alpha;
        return c;
    }
    bool IsRaycastTarget() const override { return raycastTarget; }

  private:
    glm::vec4 tint_{1.0f};
};

}  // namespace engine
