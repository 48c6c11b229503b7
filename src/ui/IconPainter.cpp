#include "ui/IconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {
using engine::Gui;
using engine::GuiRect;

namespace {
constexpr float kPi = 3.14159265358979f;

// Drawing in a unit square mapped onto the icon's square (0, 0 top left, 1, 1 bottom right).
struct Pen {
    // Top left corner of the icon's square in screen units; `size` is its side, and `c` colours
    // whatever this pen draws.
    glm::vec2 origin;
    float size;
    glm::vec4 c;

    glm::vec2 P(float x, float y) const { return origin + glm::vec2(x, y) * size; }
    // Thickness never falls below 1, so thin strokes survive in small icons: 0.06 at size 10 would
    // be 0.6 and becomes 1.
    float L(float t) const { return std::max(1.0f, t * size); }
    void Line(float x0, float y0, float x1, float y1, float t) const {
        Gui::DrawLine(P(x0, y0), P(x1, y1), c, L(t));
    }
    // Triangles are grown by half a pixel about their centre so that neighbours overlap and
    // no background shows through the anti-aliased seams between them.
    void Tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
        // Corners are mapped to the screen before they are grown, because the half pixel must not
        // scale with the icon.
        glm::vec2 a = P(x0, y0), b = P(x1, y1), d = P(x2, y2);
        glm::vec2 m = (a + b + d) / 3.0f;
        auto grow = [&](glm::vec2 v) {
            glm::vec2 dir = v - m;
            float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
            // A corner lying exactly on the centre has no direction to grow in, and dividing by
            // its zero length would give NaN.
            return len > 0.0f ? v + dir / len * 0.5f : v;
        };
        Gui::DrawTriangle(grow(a), grow(b), grow(d), c);
    }
    // With `fill` false the box is an outline of thickness `t`; the corner radius `round` is a
    // fraction of the icon's side, like the other lengths.
    void Box(float x, float y, float w, float h, float round = 0.0f, bool fill = true,
             float t = 0.06f) const {
        Gui::DrawRect({origin.x + x * size, origin.y + y * size, w * size, h * size}, c,
                      round * size, fill, L(t));
    }
    void Disc(float x, float y, float r) const { Gui::DrawCircle(P(x, y), r * size, c, true); }
    void Circle(float x, float y, float r, float t) const {
        Gui::DrawCircle(P(x, y), r * size, c, false, L(t));
    }
    // An arc of radius r about (x, y) from angle a0 to a1 (radians, clockwise from the top).
    void Arc(float x, float y, float r, float a0, float a1, float t) const {
        // One piece per 15 degrees, rounded down, and at least 4 so short arcs still look curved.
        // A sweep of 1.3 pi gives 15 pieces. An a1 below a0 works too and runs anticlockwise.
        int n = std::max(4, static_cast<int>(std::abs(a1 - a0) / (kPi / 12.0f)));
        for (int i = 0; i < n; ++i) {
            float u0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
            float u1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
            Line(x + std::sin(u0) * r, y - std::cos(u0) * r, x + std::sin(u1) * r,
                 y - std::cos(u1) * r, t);
        }
    }
    // The result is in the unit square, not on the screen, so it can be passed on to Tri or Line,
    // which do the mapping themselves.
    glm::vec2 ArcPoint(float x, float y, float r, float a) const {
        return {x + std::sin(a) * r, y - std::cos(a) * r};
    }
};

void Star(const Pen& p, float cx, float cy, float r) {
    // Five tips on an inner pentagon: few, large triangles keep the seams out of sight.
    std::array<glm::vec2, 5> outer, inner;
    for (int i = 0; i < 5; ++i) {
        float a = static_cast<float>(i) * 2.0f * kPi / 5.0f;
        // Inner corners lie half a step, 36 degrees, clockwise of their tip and at 0.45 of its
        // radius.
        float b = a + kPi / 5.0f;
        outer[static_cast<size_t>(i)] = {cx + std::sin(a) * r, cy - std::cos(a) * r};
        inner[static_cast<size_t>(i)] = {cx + std::sin(b) * r * 0.45f,
                                         cy - std::cos(b) * r * 0.45f};
    }
    for (size_t i = 0; i < 5; ++i) {
        const glm::vec2& tip = outer[i];
        // Adding 4 instead of subtracting 1 keeps the unsigned index from wrapping: tip 0 stands
        // between inner corners 4 and 0.
        const glm::vec2& left = inner[(i + 4) % 5];
        const glm::vec2& right = inner[i];
        p.Tri(tip.x, tip.y, right.x, right.y, left.x, left.y);
    }
    // The pentagon is a fan of three triangles from corner 0: (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (size_t i = 1; i + 1 < 5; ++i)
        p.Tri(inner[0].x, inner[0].y, inner[i].x, inner[i].y, inner[i + 1].x, inner[i + 1].y);
}

void Speaker(const Pen& p) {
    p.Box(0.12f, 0.38f, 0.18f, 0.24f);
    // The cone is a trapezoid cut along one diagonal. Its narrow side runs from 0.38 to 0.62 at x
    // 0.30, exactly the right edge of the box before it.
    p.Tri(0.30f, 0.38f, 0.52f, 0.18f, 0.52f, 0.82f);
    p.Tri(0.30f, 0.38f, 0.52f, 0.82f, 0.30f, 0.62f);
}

void Note(const Pen& p) {
    p.Disc(0.32f, 0.74f, 0.12f);
    p.Disc(0.74f, 0.64f, 0.12f);
    // Each stem stands just inside the right edge of its head, 0.43 against 0.32 + 0.12, so the
    // two join without a gap.
    p.Line(0.43f, 0.74f, 0.43f, 0.20f, 0.06f);
    p.Line(0.85f, 0.64f, 0.85f, 0.12f, 0.06f);
    p.Line(0.43f, 0.22f, 0.85f, 0.13f, 0.10f);
}

// (dx, dy) must have length 1, since each length below is a multiple of it. For (1, 0) the shaft
// runs from x 0.14 to 0.54 and the head from there to 0.86.
void Arrow(const Pen& p, float dx, float dy) {
    // Shaft and head pointing along (dx, dy), centred in the square.
    glm::vec2 d{dx, dy};
    glm::vec2 n{-dy, dx};
    glm::vec2 tip = glm::vec2(0.5f) + d * 0.36f;
    glm::vec2 tail = glm::vec2(0.5f) - d * 0.36f;
    glm::vec2 base = tip - d * 0.32f;
    p.Line(tail.x, tail.y, base.x, base.y, 0.14f);
    glm::vec2 a = base + n * 0.26f, b = base - n * 0.26f;
    p.Tri(tip.x, tip.y, a.x, a.y, b.x, b.y);
}

// An arrowhead at `end` pointing along `dir` (a unit vector), `size` long.
void Head(const Pen& p, glm::vec2 end, glm::vec2 dir, float size) {
    const glm::vec2 n{-dir.y, dir.x};
    const glm::vec2 tip = end + dir * size;
    const glm::vec2 a = end + n * size * 0.8f, b = end - n * size * 0.8f;
    p.Tri(tip.x, tip.y, a.x, a.y, b.x, b.y);
}

// An arc of an ellipse about (cx, cy) from angle a0 to a1 (radians, clockwise from the top, as
// Pen::Arc), ending in an arrowhead when `head` is more than 0.
void EllipseArc(const Pen& p, float cx, float cy, float rx, float ry, float a0, float a1, float t,
                float head = 0.0f) {
    const int n = std::max(6, static_cast<int>(std::abs(a1 - a0) / (kPi / 16.0f)));
    auto at = [&](float a) { return glm::vec2(cx + std::sin(a) * rx, cy - std::cos(a) * ry); };
    for (int i = 0; i < n; ++i) {
        const glm::vec2 u = at(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n));
        const glm::vec2 v = at(a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n));
        p.Line(u.x, u.y, v.x, v.y, t);
    }
    if (head <= 0.0f)
        return;
    glm::vec2 dir{std::cos(a1) * rx, std::sin(a1) * ry};
    if (a1 < a0)
        dir = -dir;
    Head(p, at(a1), dir / std::max(1e-6f, glm::length(dir)), head);
}

// A small cube seen from above and in front, centred at (cx, cy), `r` from its middle to its
// side: the top face in the icon's colour, the sides in two darker shades.
void SmallCube(const Pen& p, float cx, float cy, float r) {
    const Pen mid{p.origin, p.size, {p.c.r * 0.78f, p.c.g * 0.78f, p.c.b * 0.78f, p.c.a}};
    const Pen dark{p.origin, p.size, {p.c.r * 0.55f, p.c.g * 0.55f, p.c.b * 0.55f, p.c.a}};
    const float h = r * 0.55f;
    p.Tri(cx, cy - r, cx + r, cy - r + h, cx, cy - r + 2 * h);
    p.Tri(cx, cy - r, cx, cy - r + 2 * h, cx - r, cy - r + h);
    dark.Tri(cx - r, cy - r + h, cx, cy - r + 2 * h, cx, cy + r);
    dark.Tri(cx - r, cy - r + h, cx, cy + r, cx - r, cy + r - h);
    mid.Tri(cx + r, cy - r + h, cx + r, cy + r - h, cx, cy + r);
    mid.Tri(cx + r, cy - r + h, cx, cy + r, cx, cy - r + 2 * h);
}

// The camera going round the well: a cube with a flat orbit about it, its back half behind the
// cube and faint, its front half passing in front with the head the way the view turns.
void CameraTurn(const Pen& p, bool left) {
    const float cx = 0.5f, cy = 0.56f, rx = 0.42f, ry = 0.17f;
    const Pen faint{p.origin, p.size, {p.c.r, p.c.g, p.c.b, p.c.a * 0.45f}};
    EllipseArc(faint, cx, cy, rx, ry, -kPi * 0.5f, kPi * 0.5f, 0.06f);
    SmallCube(p, 0.5f, 0.46f, 0.20f);
    if (left)
        EllipseArc(p, cx, cy, rx, ry, kPi * 0.5f, kPi * 1.38f, 0.08f, 0.11f);
    else
        EllipseArc(p, cx, cy, rx, ry, kPi * 1.5f, kPi * 0.62f, 0.08f, 0.11f);
}

// The piece rolling: a cube with a curved arrow round it, over its top for a roll to the left
// or right, down its right side for a roll up or down.
void Roll(const Pen& p, float dx, float dy) {
    if (dx != 0.0f) {
        SmallCube(p, 0.5f, 0.62f, 0.22f);
        if (dx > 0.0f)
            EllipseArc(p, 0.5f, 0.56f, 0.36f, 0.34f, -kPi * 0.42f, kPi * 0.36f, 0.08f, 0.11f);
        else
            EllipseArc(p, 0.5f, 0.56f, 0.36f, 0.34f, kPi * 0.42f, -kPi * 0.36f, 0.08f, 0.11f);
        return;
    }
    SmallCube(p, 0.40f, 0.52f, 0.22f);
    if (dy < 0.0f)  // up
        EllipseArc(p, 0.46f, 0.50f, 0.34f, 0.36f, kPi * 0.92f, kPi * 0.14f, 0.08f, 0.11f);
    else
        EllipseArc(p, 0.46f, 0.50f, 0.34f, 0.36f, kPi * 0.08f, kPi * 0.86f, 0.08f, 0.11f);
}

// A finger swiping sideways: a touch (a fingertip with a ripple round it and trails on both
// sides) under a double-headed arrow.
void Swipe(const Pen& p) {
    p.Line(0.20f, 0.24f, 0.80f, 0.24f, 0.07f);
    Head(p, {0.78f, 0.24f}, {1.0f, 0.0f}, 0.10f);
    Head(p, {0.22f, 0.24f}, {-1.0f, 0.0f}, 0.10f);
    p.Disc(0.5f, 0.64f, 0.12f);
    p.Circle(0.5f, 0.64f, 0.22f, 0.05f);
    const Pen faint{p.origin, p.size, {p.c.r, p.c.g, p.c.b, p.c.a * 0.6f}};
    faint.Line(0.06f, 0.64f, 0.20f, 0.64f, 0.06f);
    faint.Line(0.80f, 0.64f, 0.94f, 0.64f, 0.06f);
}

// A nearly closed circle running clockwise from the upper right round to the top, where its
// head points back at its tail: start again.
void Restart(const Pen& p) {
    // The arc covers 54 to about 346 degrees. The gap left over has to hold the head, whose tip
    // reaches 0.20 past the end and stops short of the tail.
    const float a0 = kPi * 0.30f, a1 = kPi * 1.92f;
    p.Arc(0.5f, 0.52f, 0.32f, a0, a1, 0.11f);
    glm::vec2 end = p.ArcPoint(0.5f, 0.52f, 0.32f, a1);
    glm::vec2 tangent{std::cos(a1), std::sin(a1)};
    glm::vec2 n{-tangent.y, tangent.x};
    glm::vec2 tip = end + tangent * 0.20f;
    glm::vec2 a = end + n * 0.15f, b = end - n * 0.15f;
    p.Tri(tip.x, tip.y, a.x, a.y, b.x, b.y);
}

// The game's picture: an isometric stone well with a layer of coloured cubes at its bottom and a
// T piece falling in, on a rounded sky tile. Coordinates are well cells: x to the right and
// down, z to the left and down, y up; faces are drawn back to front.
class LogoPicture {
  public:
    // The pen supplies only the place and size here; each part of the picture sets its own colour,
    // multiplied by the tint.
    LogoPicture(const Pen& pen, const glm::vec4& tint) : pen_(pen), tint_(tint) {}

    void Draw() const {
        Sky();
        Well();
    }

  private:
    static constexpr float kWell = 3.0f;    // cells across
    static constexpr float kDepth = 1.6f;   // wall height under the rim
    static constexpr float kRim = 0.42f;    // rim width
    static constexpr float kUnit = 0.105f;  // one cell in the unit square
    // Cosine of 30 degrees, the sideways share of a step along x or z in the isometric view.
    static constexpr float kCos = 0.8660254f;

    glm::vec4 C(float r, float g, float b, float a = 1.0f) const {
        // A white tint leaves the picture's own colours as they are, and the tint's alpha fades
        // all parts together.
        return glm::vec4(r, g, b, a) * tint_;
    }
    // A step along x or z moves half a unit down and kCos of a unit sideways, and a step along y a
    // whole unit up. The opening's back corner (0, 0, 0) lands at (0.5, 0.2825) and its front
    // corner (3, 0, 3) at (0.5, 0.5975).
    glm::vec2 Iso(float x, float y, float z) const {
        // The well's middle column sits a little below the tile's centre.
        return {0.5f + (x - z) * kUnit * kCos, 0.44f + (x + z - kWell) * kUnit * 0.5f - y * kUnit};
    }
    // The corners must go round the outline in order, as the face is cut along the line from a to
    // c; a crossed order would leave a hole.
    void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& color) const {
        Pen p{pen_.origin, pen_.size, color};
        p.Tri(a.x, a.y, b.x, b.y, c.x, c.y);
        p.Tri(a.x, a.y, c.x, c.y, d.x, d.y);
    }
    // A face with a lighter bevel: the full face in the edge colour, then the face shrunk
    // toward its middle in its own colour.
    void Bevelled(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& face,
                  const glm::vec4& edge) const {
        Quad(a, b, c, d, edge);
        glm::vec2 m = (a + b + c + d) * 0.25f;
        // Shrinking to 0.80 about the middle leaves a border of a tenth of the face on each side.
        auto in = [&](glm::vec2 v) { return m + (v - m) * 0.80f; };
        Quad(in(a), in(b), in(c), in(d), face);
    }
    // (x, y, z) is the cube's lower back corner and the cube fills one cell from there. Only the
    // top and the two front faces are drawn, since the view hides the others, and they are shaded
    // 1, 0.72 and 0.52 to give depth.
    void Cube(float x, float y, float z, const glm::vec3& base) const {
        const glm::vec4 top = C(base.r, base.g, base.b);
        const glm::vec4 left = C(base.r * 0.72f, base.g * 0.72f, base.b * 0.72f);
        const glm::vec4 right = C(base.r * 0.52f, base.g * 0.52f, base.b * 0.52f);
        auto lighter = [&](const glm::vec4& c, float by) {
            // The bevel is mixed toward the tint rather than toward white, so a tinted logo gets
            // no edge brighter than its tint.
            return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(tint_), by), c.a);
        };
        Bevelled(Iso(x, y + 1, z), Iso(x + 1, y + 1, z), Iso(x + 1, y + 1, z + 1),
                 Iso(x, y + 1, z + 1), top, lighter(top, 0.45f));
        Bevelled(Iso(x, y + 1, z + 1), Iso(x + 1, y + 1, z + 1), Iso(x + 1, y, z + 1),
                 Iso(x, y, z + 1), left, lighter(left, 0.25f));
        Bevelled(Iso(x + 1, y + 1, z + 1), Iso(x + 1, y + 1, z), Iso(x + 1, y, z),
                 Iso(x + 1, y, z + 1), right, lighter(right, 0.18f));
    }

    void Sky() const {
        // A vertical gradient from deep blue to pale cyan in bands; the corner rows take the
        // end colours from two rounded tiles so the bands need no rounding of their own.
        const float inset = 0.03f, size = 1.0f - 2.0f * inset, round = 0.20f;
        const glm::vec3 top{0.13f, 0.27f, 0.62f}, horizon{0.50f, 0.80f, 0.94f};
        Pen p = pen_;
        p.c = C(top.r, top.g, top.b);
        p.Box(inset, inset, size, size, round);
        // The horizon tile is drawn through a clip over the lower half of the square, so it gives
        // the bottom its rounded corners while the upper half keeps the top colour. The clip must
        // be popped before the bands, which start above it.
        Gui::PushClip(
            {pen_.origin.x, pen_.origin.y + pen_.size * 0.5f, pen_.size, pen_.size * 0.5f});
        p.c = C(horizon.r, horizon.g, horizon.b);
        p.Box(inset, inset, size, size, round);
        Gui::PopClip();
        constexpr int kBands = 24;
        // Bands fill only the stretch between the corner rows, 0.23 to 0.77, so each of the 24 is
        // 0.0225 high.
        const float y0 = inset + round, y1 = 1.0f - inset - round;
        for (int i = 0; i < kBands; ++i) {
            float t = (static_cast<float>(i) + 0.5f) / kBands;
            glm::vec3 c = glm::mix(top, horizon, t);
            p.c = C(c.r, c.g, c.b);
            float band = (y1 - y0) / kBands;
            // The extra 0.004 makes each band reach under the next, so no line shows between them.
            p.Box(inset, y0 + band * static_cast<float>(i), size, band + 0.004f);
        }
        // A cloud of cubes drifting on the right.
        p.c = C(1.0f, 1.0f, 1.0f, 0.85f);
        p.Box(0.68f, 0.17f, 0.10f, 0.07f, 0.015f);
        p.Box(0.75f, 0.13f, 0.09f, 0.11f, 0.015f);
        p.Box(0.82f, 0.18f, 0.08f, 0.06f, 0.015f);
        // A soft sun on the left.
        p.c = C(1.0f, 0.97f, 0.82f, 0.55f);
        // A wide faint disc under a smaller, stronger one gives the sun a soft edge.
        p.Disc(0.22f, 0.24f, 0.075f);
        p.c = C(1.0f, 0.97f, 0.82f, 0.9f);
        p.Disc(0.22f, 0.24f, 0.05f);
    }

    // There is no depth test: what is nearer must be drawn later. The order is rim, opening, back
    // walls, floor cubes, shadow, front rim, outer walls and last the falling piece; moving a step
    // changes what hides what.
    void Well() const {
        const float r = kRim, w = kWell, d = kDepth;
        const glm::vec4 rimTop = C(0.84f, 0.87f, 0.93f), rimEdge = C(0.96f, 0.97f, 1.0f);
        const glm::vec4 wallLeft = C(0.46f, 0.52f, 0.66f), wallRight = C(0.32f, 0.37f, 0.50f);
        // The rim's top (its inner part is covered by the opening next).
        Bevelled(Iso(-r, 0, -r), Iso(w + r, 0, -r), Iso(w + r, 0, w + r), Iso(-r, 0, w + r), rimTop,
                 rimEdge);
        // The opening and the inner back walls, lit from the front.
        Quad(Iso(0, 0, 0), Iso(w, 0, 0), Iso(w, 0, w), Iso(0, 0, w), C(0.08f, 0.10f, 0.20f));
        // The two inner walls seen from the front lie on x = 0 and z = 0 and hang kDepth down;
        // their different shades keep the back corner visible.
        Quad(Iso(0, 0, 0), Iso(0, 0, w), Iso(0, -d, w), Iso(0, -d, 0), C(0.22f, 0.27f, 0.42f));
        Quad(Iso(0, 0, 0), Iso(w, 0, 0), Iso(w, -d, 0), Iso(0, -d, 0), C(0.16f, 0.20f, 0.33f));
        // The bottom layer, one cell short of full, and the landing shadow of the piece.
        const glm::vec3 cyan{0.25f, 0.85f, 0.95f}, green{0.40f, 0.86f, 0.36f},
            magenta{0.92f, 0.36f, 0.70f}, gold{1.0f, 0.78f, 0.22f};
        struct Cell {
            int x, z;
            glm::vec3 color;
        };
        // Eight of the nine cells are filled; the free one is (1, 1). Rows go by rising z and x,
        // so nearer cubes cover those behind them.
        const Cell floor[] = {{0, 0, cyan}, {1, 0, green}, {2, 0, magenta}, {0, 1, magenta},
                              {2, 1, cyan}, {0, 2, green}, {1, 2, cyan},    {2, 2, green}};
        // The cubes stand on the floor at -1.6, which puts their tops at -0.6, below the rim.
        for (const Cell& cell : floor)
            Cube(static_cast<float>(cell.x), -d, static_cast<float>(cell.z), cell.color);
        // The shadow lies level with the cubes' tops, over the free cell, so it marks where the
        // piece will fit.
        Quad(Iso(1, 1 - d, 1), Iso(2, 1 - d, 1), Iso(2, 1 - d, 2), Iso(1, 1 - d, 2),
             C(0.05f, 0.08f, 0.18f, 0.55f));
        // The front of the rim and the outer walls hide whatever lies below the opening.
        Bevelled(Iso(w, 0, -r), Iso(w + r, 0, -r), Iso(w + r, 0, w + r), Iso(w, 0, w + r), rimTop,
                 rimEdge);
        Bevelled(Iso(-r, 0, w), Iso(w + r, 0, w), Iso(w + r, 0, w + r), Iso(-r, 0, w + r), rimTop,
                 rimEdge);
        // The outer walls end at -1.9, 0.3 below the inner floor, as if the well had a thick
        // bottom.
        const float base = -d - 0.3f;
        Bevelled(Iso(-r, 0, w + r), Iso(w + r, 0, w + r), Iso(w + r, base, w + r),
                 Iso(-r, base, w + r), wallLeft, C(0.56f, 0.62f, 0.76f));
        Bevelled(Iso(w + r, 0, w + r), Iso(w + r, 0, -r), Iso(w + r, base, -r),
                 Iso(w + r, base, w + r), wallRight, C(0.40f, 0.45f, 0.58f));
        // Seams between the wall's stone blocks, offset row by row.
        Pen seam{pen_.origin, pen_.size, C(0.14f, 0.17f, 0.28f, 0.45f)};
        auto line = [&](glm::vec2 a, glm::vec2 b) { seam.Line(a.x, a.y, b.x, b.y, 0.008f); };
        const float mid = base * 0.5f;
        line(Iso(-r, mid, w + r), Iso(w + r, mid, w + r));
        line(Iso(w + r, mid, w + r), Iso(w + r, mid, -r));
        // Joints are 1.4 apart in both rows, and the lower row is shifted by 0.7 so that none
        // lines up with the row above. On the right face z falls from left to right, so w - u
        // keeps the same spacing there.
        for (float u : {0.9f, 2.3f}) {
            line(Iso(u, 0, w + r), Iso(u, mid, w + r));
            line(Iso(w + r, 0, w - u), Iso(w + r, mid, w - u));
        }
        for (float u : {0.2f, 1.6f, 3.0f}) {
            line(Iso(u, mid, w + r), Iso(u, base, w + r));
            line(Iso(w + r, mid, w - u), Iso(w + r, base, w - u));
        }
        // The T piece falling stem first toward the one empty cell, back to front.
        const float y = 0.55f;
        // The stem is at cell (1, 1), straight above the gap, and is drawn before the bar one cell
        // higher because the bar covers its top. The bar then goes by rising x, from far to near.
        Cube(1, y, 1, gold);
        Cube(0, y + 1, 1, gold);
        Cube(1, y + 1, 1, gold);
        Cube(2, y + 1, 1, gold);
    }

    Pen pen_;
    glm::vec4 tint_;
};

constexpr std::array<const char*, 44> kNames = {
    "None",        "Coin",     "Clock",     "Play",       "Pause",    "Star",       "Bomb",
    "Magnet",      "Gear",     "Share",     "Trophy",     "Cart",     "SoundOn",    "SoundOff",
    "MusicOn",     "MusicOff", "ArrowLeft", "ArrowRight", "ArrowUp",  "ArrowDown",  "CameraLeft",
    "CameraRight", "Drop",     "Back",      "Lock",       "Check",    "Cross",      "Planet",
    "Cube",        "Chest",    "Plus",      "Video",      "Records",  "Multiplier", "Layers",
    "Restart",     "Logo",     "Gamepad",   "RollUp",     "RollDown", "RollLeft",   "RollRight",
    "Swipe",       "Calendar"};
}  // namespace

const char* IconPainter::Name(Icon icon) {
    auto i = static_cast<size_t>(icon);
    // A value beyond the table reads as "None" instead of running past its end.
    return i < kNames.size() ? kNames[i] : "None";
}

// The exact reverse of Name for the names in the table. Case matters, and a null or unknown name
// gives Icon::None.
Icon IconPainter::FromName(const char* name) {
    if (!name)
        return Icon::None;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (std::strcmp(kNames[i], name) == 0)
            return static_cast<Icon>(i);
    return Icon::None;
}

void IconPainter::Draw(Icon icon, const GuiRect& r, const glm::vec4& color) {
    float s = std::min(r.width, r.height);
    if (s <= 0.0f || color.a <= 0.0f)
        return;
    Pen p{{r.x + (r.width - s) * 0.5f, r.y + (r.height - s) * 0.5f}, s, color};
    glm::vec4 dark{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a};
    Pen d{p.origin, s, dark};

    switch (icon) {
        case Icon::None:
            break;
        case Icon::Coin:
            p.Disc(0.5f, 0.5f, 0.44f);
            d.Circle(0.5f, 0.5f, 0.32f, 0.06f);
            d.Box(0.44f, 0.30f, 0.12f, 0.40f, 0.04f);
            break;
        case Icon::Clock:
            p.Circle(0.5f, 0.54f, 0.38f, 0.09f);
            p.Box(0.40f, 0.04f, 0.20f, 0.10f, 0.03f);
            p.Line(0.5f, 0.54f, 0.5f, 0.32f, 0.08f);
            p.Line(0.5f, 0.54f, 0.66f, 0.62f, 0.08f);
            break;
        case Icon::Play:
            p.Tri(0.26f, 0.14f, 0.26f, 0.86f, 0.86f, 0.5f);
            break;
        case Icon::Pause:
            p.Box(0.22f, 0.16f, 0.20f, 0.68f, 0.04f);
            p.Box(0.58f, 0.16f, 0.20f, 0.68f, 0.04f);
            break;
        case Icon::Star:
            Star(p, 0.5f, 0.54f, 0.46f);
            break;
        case Icon::Bomb:
            p.Disc(0.44f, 0.60f, 0.34f);
            p.Box(0.56f, 0.20f, 0.16f, 0.14f, 0.02f);
            p.Line(0.66f, 0.20f, 0.80f, 0.08f, 0.05f);
            Star(p, 0.84f, 0.08f, 0.10f);
            break;
        case Icon::Magnet:
            p.Arc(0.5f, 0.50f, 0.28f, kPi * 0.5f, kPi * 1.5f, 0.18f);
            p.Box(0.13f, 0.14f, 0.18f, 0.36f);
            p.Box(0.69f, 0.14f, 0.18f, 0.36f);
            d.Box(0.13f, 0.10f, 0.18f, 0.12f);
            d.Box(0.69f, 0.10f, 0.18f, 0.12f);
            break;
        case Icon::Gear:
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * kPi / 4.0f;
                p.Line(0.5f + std::sin(a) * 0.22f, 0.5f - std::cos(a) * 0.22f,
                       0.5f + std::sin(a) * 0.44f, 0.5f - std::cos(a) * 0.44f, 0.16f);
            }
            p.Circle(0.5f, 0.5f, 0.26f, 0.14f);
            break;
        case Icon::Share:
            p.Disc(0.74f, 0.22f, 0.13f);
            p.Disc(0.26f, 0.50f, 0.13f);
            p.Disc(0.74f, 0.78f, 0.13f);
            p.Line(0.26f, 0.50f, 0.74f, 0.22f, 0.07f);
            p.Line(0.26f, 0.50f, 0.74f, 0.78f, 0.07f);
            break;
        case Icon::Trophy:
            p.Box(0.26f, 0.10f, 0.48f, 0.34f, 0.10f);
            p.Tri(0.26f, 0.40f, 0.74f, 0.40f, 0.50f, 0.62f);
            p.Box(0.45f, 0.56f, 0.10f, 0.18f);
            p.Box(0.30f, 0.74f, 0.40f, 0.12f, 0.03f);
            p.Arc(0.26f, 0.28f, 0.14f, kPi, kPi * 2.0f, 0.06f);
            p.Arc(0.74f, 0.28f, 0.14f, 0.0f, kPi, 0.06f);
            break;
        case Icon::Cart:
            p.Line(0.06f, 0.18f, 0.22f, 0.18f, 0.07f);
            p.Tri(0.22f, 0.28f, 0.90f, 0.28f, 0.80f, 0.62f);
            p.Tri(0.22f, 0.28f, 0.80f, 0.62f, 0.32f, 0.62f);
            p.Line(0.22f, 0.18f, 0.32f, 0.62f, 0.07f);
            p.Disc(0.36f, 0.80f, 0.08f);
            p.Disc(0.74f, 0.80f, 0.08f);
            break;
        case Icon::SoundOn:
            Speaker(p);
            p.Arc(0.52f, 0.5f, 0.16f, kPi * 0.25f, kPi * 0.75f, 0.06f);
            p.Arc(0.52f, 0.5f, 0.30f, kPi * 0.25f, kPi * 0.75f, 0.06f);
            break;
        case Icon::SoundOff:
            Speaker(p);
            p.Line(0.62f, 0.36f, 0.88f, 0.64f, 0.07f);
            p.Line(0.62f, 0.64f, 0.88f, 0.36f, 0.07f);
            break;
        case Icon::MusicOn:
            Note(p);
            break;
        case Icon::MusicOff:
            Note(p);
            p.Line(0.10f, 0.10f, 0.90f, 0.90f, 0.08f);
            break;
        case Icon::ArrowLeft:
            Arrow(p, -1.0f, 0.0f);
            break;
        case Icon::ArrowRight:
            Arrow(p, 1.0f, 0.0f);
            break;
        case Icon::ArrowUp:
            Arrow(p, 0.0f, -1.0f);
            break;
        case Icon::ArrowDown:
            Arrow(p, 0.0f, 1.0f);
            break;
        case Icon::CameraLeft:
            CameraTurn(p, true);
            break;
        case Icon::CameraRight:
            CameraTurn(p, false);
            break;
        case Icon::RollUp:
            Roll(p, 0.0f, -1.0f);
            break;
        case Icon::RollDown:
            Roll(p, 0.0f, 1.0f);
            break;
        case Icon::RollLeft:
            Roll(p, -1.0f, 0.0f);
            break;
        case Icon::RollRight:
            Roll(p, 1.0f, 0.0f);
            break;
        case Icon::Swipe:
            Swipe(p);
            break;
        case Icon::Drop:
            Arrow(p, 0.0f, 1.0f);
            p.Box(0.18f, 0.86f, 0.64f, 0.08f, 0.02f);
            break;
        case Icon::Back:
            p.Tri(0.12f, 0.40f, 0.42f, 0.14f, 0.42f, 0.66f);
            p.Arc(0.50f, 0.62f, 0.24f, -kPi * 0.02f, kPi * 0.98f, 0.12f);
            p.Line(0.42f, 0.40f, 0.50f, 0.38f, 0.12f);
            break;
        case Icon::Lock:
            p.Arc(0.5f, 0.42f, 0.20f, -kPi * 0.5f, kPi * 0.5f, 0.09f);
            p.Line(0.30f, 0.42f, 0.30f, 0.50f, 0.09f);
            p.Line(0.70f, 0.42f, 0.70f, 0.50f, 0.09f);
            p.Box(0.18f, 0.48f, 0.64f, 0.42f, 0.06f);
            d.Disc(0.5f, 0.66f, 0.06f);
            break;
        case Icon::Check:
            p.Line(0.14f, 0.52f, 0.40f, 0.78f, 0.14f);
            p.Line(0.40f, 0.78f, 0.88f, 0.24f, 0.14f);
            break;
        case Icon::Cross:
            p.Line(0.18f, 0.18f, 0.82f, 0.82f, 0.14f);
            p.Line(0.82f, 0.18f, 0.18f, 0.82f, 0.14f);
            break;
        case Icon::Planet:
            p.Disc(0.5f, 0.5f, 0.30f);
            p.Arc(0.5f, 0.5f, 0.44f, kPi * 0.30f, kPi * 0.70f, 0.05f);
            p.Arc(0.5f, 0.5f, 0.44f, kPi * 1.30f, kPi * 1.70f, 0.05f);
            d.Disc(0.40f, 0.42f, 0.07f);
            break;
        case Icon::Cube:
            // Three faces of an isometric cube, the top one lightest.
            p.Tri(0.5f, 0.08f, 0.90f, 0.30f, 0.5f, 0.52f);
            p.Tri(0.5f, 0.08f, 0.5f, 0.52f, 0.10f, 0.30f);
            d.Tri(0.10f, 0.30f, 0.5f, 0.52f, 0.5f, 0.94f);
            d.Tri(0.10f, 0.30f, 0.5f, 0.94f, 0.10f, 0.72f);
            p.Tri(0.90f, 0.30f, 0.90f, 0.72f, 0.5f, 0.94f);
            p.Tri(0.90f, 0.30f, 0.5f, 0.94f, 0.5f, 0.52f);
            break;
        case Icon::Chest:
            p.Box(0.10f, 0.20f, 0.80f, 0.26f, 0.10f);
            p.Box(0.10f, 0.48f, 0.80f, 0.38f, 0.03f);
            d.Box(0.44f, 0.40f, 0.12f, 0.18f, 0.02f);
            break;
        case Icon::Plus:
            p.Box(0.42f, 0.14f, 0.16f, 0.72f, 0.03f);
            p.Box(0.14f, 0.42f, 0.72f, 0.16f, 0.03f);
            break;
        case Icon::Video:
            p.Box(0.08f, 0.22f, 0.84f, 0.56f, 0.10f, false, 0.07f);
            p.Tri(0.40f, 0.34f, 0.40f, 0.66f, 0.66f, 0.5f);
            break;
        case Icon::Records:
            p.Box(0.08f, 0.50f, 0.26f, 0.40f);
            p.Box(0.37f, 0.26f, 0.26f, 0.64f);
            p.Box(0.66f, 0.62f, 0.26f, 0.28f);
            Star(p, 0.5f, 0.12f, 0.10f);
            break;
        case Icon::Multiplier:
            // A coin marked with a cross: coins times a factor, which the shop writes under it.
            p.Disc(0.5f, 0.5f, 0.44f);
            d.Circle(0.5f, 0.5f, 0.33f, 0.06f);
            d.Line(0.36f, 0.36f, 0.64f, 0.64f, 0.09f);
            d.Line(0.64f, 0.36f, 0.36f, 0.64f, 0.09f);
            break;
        case Icon::Layers:
            p.Box(0.14f, 0.16f, 0.72f, 0.16f, 0.03f);
            p.Box(0.14f, 0.42f, 0.72f, 0.16f, 0.03f);
            p.Box(0.14f, 0.68f, 0.72f, 0.16f, 0.03f);
            break;
        case Icon::Restart:
            Restart(p);
            break;
        case Icon::Logo:
            LogoPicture(p, color).Draw();
            break;
        case Icon::Calendar:
            p.Box(0.10f, 0.20f, 0.80f, 0.70f, 0.08f);  // the page
            d.Box(0.10f, 0.20f, 0.80f, 0.16f, 0.06f);  // its header band
            p.Box(0.26f, 0.08f, 0.10f, 0.22f, 0.04f);  // the rings it hangs by
            p.Box(0.64f, 0.08f, 0.10f, 0.22f, 0.04f);
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    d.Box(0.20f + 0.22f * static_cast<float>(col),
                          0.46f + 0.20f * static_cast<float>(row), 0.16f, 0.14f, 0.03f);
            break;
        case Icon::Gamepad:
            // A body with two grips, the d-pad on the left and two buttons on the right.
            p.Box(0.10f, 0.28f, 0.80f, 0.36f, 0.16f);
            p.Disc(0.24f, 0.62f, 0.16f);
            p.Disc(0.76f, 0.62f, 0.16f);
            d.Box(0.17f, 0.42f, 0.20f, 0.07f, 0.01f);
            d.Box(0.235f, 0.355f, 0.07f, 0.20f, 0.01f);
            d.Disc(0.66f, 0.50f, 0.05f);
            d.Disc(0.78f, 0.40f, 0.05f);
            break;
    }
}

}  // namespace game
