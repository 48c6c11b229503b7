#pragma once
// A picture widget: a sprite texture or a procedural shape (rectangle, rounded panel, circle,
// ring, or a picture drawn by a painter the game supplies, such as its icons), tinted by its
// colour, optionally drawn only in part by a fill amount (horizontal / vertical for bars and
// underlines, radial for clock rings).

#include <functional>
#include <memory>

#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Shape { Rect, RoundedRect, Circle, Ring, Painted };
    // Draws a picture into the widget's rectangle (overlay coordinates) in the tint colour.
    using Painter = std::function<void(const GuiRect& rect, const glm::vec4& color)>;
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    Shape shape = Shape::Rect;
    float cornerRadius = 24.0f;  // RoundedRect, in canvas units
    float lineWidth = 8.0f;      // Ring and outlines, in canvas units
    bool outline = false;        // Rect / RoundedRect / Circle drawn as an outline only
    Painter painter;             // Shape::Painted
    // A sprite replaces the shape; drawn stretched, or fitted inside when preserveAspect.
    std::shared_ptr<const Texture> sprite;
    bool preserveAspect = false;

    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom, 1 from
    // the top; Radial: the sweep starts at the top.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float f);

    void SetSprite(std::shared_ptr<const Texture> s) { sprite = std::move(s); }

    void Draw(const UiVisit& v) override;

    // The part of `full` (overlay coordinates) that the fill shows, for the linear methods.
    GuiRect FilledRect(const GuiRect& full) const;

  private:
    void DrawShape(const GuiRect& r, const glm::vec4& c, float px) const;
    void DrawRadial(const UiVisit& v, const GuiRect& r, const glm::vec4& c, float px) const;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
