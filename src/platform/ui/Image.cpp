/*
 * Draws an image as a texture, a built-in shape or a painter's output, reduced to its fill amount.
 * Draw chooses the route: a sprite is submitted as a textured rectangle, while without one the
 * shape is drawn whole, behind a clip for a partial linear fill, or through DrawRadial for a
 * partial radial one. Positions are overlay pixels with y growing downwards.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

GuiRect Intersect(const GuiRect& a, const GuiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give a zero size instead of a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A point on the circle at `angle` radians measured clockwise on screen from the top.
glm::vec2 OnCircle(glm::vec2 c, float r, float angle) {
    // Subtracting the cosine puts angle 0 at the top, as y grows downwards; a quarter turn gives
    // (c.x + r, c.y), on the right.
    return {c.x + std::sin(angle) * r, c.y - std::cos(angle) * r};
}
}  // namespace

void Image::SetFillAmount(float f) {
    // A NaN would pass through clamp unchanged, so non-finite input becomes 0, which is an empty
    // fill.
    fillAmount_ = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

GuiRect Image::FilledRect(const GuiRect& full) const {
    GuiRect r = full;
    float f = fillAmount_;
    if (fillMethod == FillMethod::Horizontal) {
        r.width = full.width * f;
        // Origin 1 keeps the right edge: x = 100, width 200 and fill 0.25 give a width of 50
        // starting at 250.
        if (fillOrigin == 1)
            r.x = full.x + full.width - r.width;
    } else if (fillMethod == FillMethod::Vertical) {
        r.height = full.height * f;
        // Overlay y grows downwards: "from the bottom" keeps the lower edge.
        if (fillOrigin == 0)
            r.y = full.y + full.height - r.height;
    }
    return r;
}

void Image::DrawShape(const GuiRect& r, const glm::vec4& c, float px) const {
    float lw = std::max(1.0f, lineWidth * px);
    switch (shape) {
        case Shape::Rect:
            Gui::DrawRect(r, c, 0.0f, !outline, lw);
            break;
        case Shape::RoundedRect: {
            // Held to half the shorter side, so opposite corners cannot overlap: a 100 × 40
            // rectangle gets at most 20.
            float radius = std::min(cornerRadius * px, std::min(r.width, r.height) * 0.5f);
            Gui::DrawRect(r, c, radius, !outline, lw);
            break;
        }
        case Shape::Circle:
        case Shape::Ring: {
            glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            float radius = std::min(r.width, r.height) * 0.5f;
            bool ring = shape == Shape::Ring || outline;
            // A stroke centred on the reduced radius keeps its outer edge on the bounds: radius 50
            // with a line of 10 is drawn at 45.
            Gui::DrawCircle(centre, ring ? radius - lw * 0.5f : radius, c, !ring, lw);
            break;
        }
        case Shape::Painted:
            if (painter)
                painter(r, c);
            break;
    }
}

void Image::DrawRadial(const UiVisit& v, const GuiRect& r, const glm::vec4& c, float px) const {
    float f = fillAmount_;
    glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float dir = fillClockwise ? 1.0f : -1.0f;
    // Detail follows the fill: a full turn would have 64 segments, a quarter has 16, and tiny
    // fills still get two.
    int segments = std::max(2, static_cast<int>(std::ceil(64.0f * f)));
    float sweep = 2.0f * kPi * f;
    if (shape == Shape::Ring) {
        float lw = std::max(1.0f, lineWidth * px);
        float radius = std::min(r.width, r.height) * 0.5f - lw * 0.5f;
        for (int i = 0; i < segments; ++i) {
            float a0 = dir * sweep * static_cast<float>(i) / static_cast<float>(segments);
            // The end angle is computed just like the next segment's start, so neighbours meet
            // without a gap.
            float a1 = dir * sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
            Gui::DrawLine(OnCircle(centre, radius, a0), OnCircle(centre, radius, a1), c, lw);
        }
        return;
    }
    // A pie over the shape's bounds; shapes other than the circle are clipped to their rect.
    bool circle = shape == Shape::Circle;
    // Half the diagonal reaches the corners, so the pie covers the whole rectangle before the clip
    // trims it: 300 × 400 gives 250.
    float radius = circle ? std::min(r.width, r.height) * 0.5f
                          : glm::length(glm::vec2(r.width, r.height)) * 0.5f;
    // Includes the clip inherited from ancestors, so a pie inside a scrolled panel does not spill
    // out of it.
    if (!circle)
        Gui::PushClip(v.clipped ? Intersect(r, v.Gui(v.clip)) : r);
    for (int i = 0; i < segments; ++i) {
        float a0 = dir * sweep * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = dir * sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
        Gui::DrawTriangle(centre, OnCircle(centre, radius, a0), OnCircle(centre, radius, a1), c);
    }
    if (!circle)
        Gui::PopClip();
}

void Image::Draw(const UiVisit& v) {
    glm::vec4 c = DrawColor(v);
    if (c.a <= 0.0f)
        return;
    // DrawRadial uses at least two segments even for a zero sweep, so an empty fill has to stop
    // here.
    if (fillMethod != FillMethod::None && fillAmount_ <= 0.0f)
        return;
    GuiRect r = v.gui();
    float px = v.pixelScale();

    if (sprite) {
        if (preserveAspect && sprite->width() > 0 && sprite->height() > 0 && r.height > 0) {
            float aspect =
                static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
            // Fits the sprite inside the rectangle and centres it: a square sprite in 200 × 100
            // becomes 100 × 100, moved right by 50.
            float w = std::min(r.width, r.height * aspect);
            float h = w / aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
        }
        GuiCommand cmd;
        cmd.kind = GuiCommand::Kind::Texture;
        cmd.color = c;
        cmd.texture = sprite;
        cmd.rect = r;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            GuiRect part = FilledRect(r);
            // The texture is cut, not squeezed: the uvs follow the shown part.
            cmd.uv0 = {(part.x - r.x) / r.width, (part.y - r.y) / r.height};
            // A horizontal fill of 0.25 shows u from 0 to 0.25, or from 0.75 to 1 with origin 1.
            cmd.uv1 = {(part.x + part.width - r.x) / r.width,
                       (part.y + part.height - r.y) / r.height};
            cmd.rect = part;
        }
        Gui::Submit(std::move(cmd));
        return;
    }

    switch (fillMethod) {
        case FillMethod::None:
            DrawShape(r, c, px);
            break;
        case FillMethod::Horizontal:
        case FillMethod::Vertical:
            if (fillAmount_ >= 1.0f) {
                DrawShape(r, c, px);
            } else {
                GuiRect part = FilledRect(r);
                Gui::PushClip(v.clipped ? Intersect(part, v.Gui(v.clip)) : part);
                // Drawn at its full rectangle with only the clip reduced, so corners and outlines
                // keep their form as the fill changes.
                DrawShape(r, c, px);
                Gui::PopClip();
            }
            break;
        case FillMethod::Radial:
            if (fillAmount_ >= 1.0f)
                DrawShape(r, c, px);
            else
                DrawRadial(v, r, c, px);
            break;
    }
}

}  // namespace engine
