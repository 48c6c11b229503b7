/*
 * Paints each command by giving `Fill` a bounding box and a test that says whether a point lies in
 * the shape. `Fill` counts the sample points that pass in each pixel and blends the colour by that
 * share, so all shapes get their smooth edges in one place. Clips are a stack that lasts for one
 * `Draw` call, while the image and the skipped count carry on from call to call. Pixels stay
 * premultiplied while drawing, and `Rgba` converts a copy at the end.
 */
#include "GuiRasterizer.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace tools {
using engine::GuiCommand;

namespace {

// Signed distance from p to a rect of half size `half` about the origin with corner radius r.
float RoundedRectDistance(glm::vec2 p, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Twice the signed area of a, b, p: its sign tells on which side of the line a-b the point lies,
// and zero means on it.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

// Sizes below 1 become 1 and samples are held to 1 to 16, so `Fill` never divides by zero. The
// buffer is sized from the clamped members, so they must stay declared before it.
GuiRasterizer::GuiRasterizer(int width, int height, int samples)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      samples_(std::clamp(samples, 1, 16)),
      premultiplied_(static_cast<size_t>(width_) * static_cast<size_t>(height_), glm::vec4(0.0f)) {}

// `inside` gets points in image pixels and is called only for samples within the box and all
// clips, so a box that is too small cuts the shape off.
template <typename Inside>
void GuiRasterizer::Fill(float x0, float y0, float x1, float y1, const glm::vec4& color,
                         Inside inside) {
    // Intersects with every open clip, so a nested clip can only narrow the area. If nothing is
    // left, no sample passes the test below.
    for (const Clip& c : clips_) {
        x0 = std::max(x0, c.x0);
        y0 = std::max(y0, c.y0);
        x1 = std::min(x1, c.x1);
        y1 = std::min(y1, c.y1);
    }
    // Rounds outwards to take in partly covered pixels: 2.3 to 4.1 visits pixels 2, 3 and 4. The
    // limits also keep the writes inside the image.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(height_, static_cast<int>(std::ceil(y1)));
    const float step = 1.0f / static_cast<float>(samples_);
    const float perSample = 1.0f / static_cast<float>(samples_ * samples_);
    const glm::vec4 c = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            int hits = 0;
            for (int sy = 0; sy < samples_; ++sy) {
                for (int sx = 0; sx < samples_; ++sx) {
                    // Samples sit at the centres of a grid of cells; with 4 per side they are at
                    // 0.125, 0.375, 0.625 and 0.875 of the pixel.
                    glm::vec2 p{static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * step,
                                static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * step};
                    if (p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1 && inside(p))
                        ++hits;
                }
            }
            if (hits == 0)
                continue;
            // With 4 samples per side, 8 hits of 16 on an opaque colour give an alpha of 0.5.
            const float a = c.a * static_cast<float>(hits) * perSample;
            glm::vec4& dst = premultiplied_[static_cast<size_t>(py) * width_ + px];
            // Source-over blending in premultiplied form: the old pixel keeps the share the new
            // one leaves open. Half-covered red on an empty pixel gives (0.5, 0, 0, 0.5).
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
        }
    }
}

void GuiRasterizer::DrawOne(const GuiCommand& c) {
    using K = GuiCommand::Kind;
    switch (c.kind) {
        case K::Rect: {
            const glm::vec2 half{c.rect.width * 0.5f, c.rect.height * 0.5f};
            if (half.x <= 0.0f || half.y <= 0.0f)
                break;
            const glm::vec2 centre{c.rect.x + half.x, c.rect.y + half.y};
            // A radius above half the shorter side would break the distance formula, so it is
            // capped there.
            const float r = std::clamp(c.rounding, 0.0f, std::min(half.x, half.y));
            // For an outline, `points[0].x` holds the stroke width. The stroke is centred on the
            // edge: width 3 gives t 1.5, reaching 1.5 inwards and outwards, so the box grows by t.
            const float t = c.filled ? 0.0f : std::max(1.0f, c.points[0].x) * 0.5f;
            Fill(centre.x - half.x - t, centre.y - half.y - t, centre.x + half.x + t,
                 centre.y + half.y + t, c.color, [&](glm::vec2 p) {
                     float d = RoundedRectDistance(p - centre, half, r);
                     return c.filled ? d <= 0.0f : std::abs(d) <= t;
                 });
            break;
        }
        case K::Line: {
            const glm::vec2 a = c.points[0], b = c.points[1];
            // Here `rounding` holds the line width, with a minimum of 0.5.
            const float t = std::max(0.5f, c.rounding) * 0.5f;
            const glm::vec2 d = b - a;
            const float length = glm::length(d);
            // A line without length has no direction, and the division below would be by zero.
            if (length <= 0.0f)
                break;
            const glm::vec2 along = d / length;
            // Square ends at the end points, as the overlay draws its lines.
            Fill(std::min(a.x, b.x) - t, std::min(a.y, b.y) - t, std::max(a.x, b.x) + t,
                 std::max(a.y, b.y) + t, c.color, [&](glm::vec2 p) {
                     glm::vec2 v = p - a;
                     // `u` is the distance along the line from a, `across` the distance to its
                     // side.
                     float u = glm::dot(v, along);
                     float across = v.x * along.y - v.y * along.x;
                     return u >= 0.0f && u <= length && std::abs(across) <= t;
                 });
            break;
        }
        case K::Triangle: {
            const glm::vec2 a = c.points[0], b = c.points[1], d = c.points[2];
            const float area = Cross(a, b, d);
            if (area == 0.0f)
                break;
            // Makes the test work for either winding: for a negative area all three signs are
            // flipped. Points on an edge count as inside.
            const float sign = area > 0.0f ? 1.0f : -1.0f;
            Fill(std::min({a.x, b.x, d.x}), std::min({a.y, b.y, d.y}), std::max({a.x, b.x, d.x}),
                 std::max({a.y, b.y, d.y}), c.color, [&](glm::vec2 p) {
                     return Cross(a, b, p) * sign >= 0.0f && Cross(b, d, p) * sign >= 0.0f &&
                            Cross(d, a, p) * sign >= 0.0f;
                 });
            break;
        }
        case K::Circle: {
            const glm::vec2 centre = c.points[0];
            // A circle keeps its radius in `rect.width` and, when not filled, its stroke width in
            // `rounding`.
            const float r = c.rect.width;
            if (r <= 0.0f)
                break;
            const float t = c.filled ? 0.0f : std::max(0.5f, c.rounding) * 0.5f;
            Fill(centre.x - r - t, centre.y - r - t, centre.x + r + t, centre.y + r + t, c.color,
                 [&](glm::vec2 p) {
                     float d = glm::length(p - centre) - r;
                     return c.filled ? d <= 0.0f : std::abs(d) <= t;
                 });
            break;
        }
        case K::PushClip: {
            Clip clip{c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height};
            clips_.push_back(clip);
            break;
        }
        case K::PopClip:
            // A pop without a matching push is ignored.
            if (!clips_.empty())
                clips_.pop_back();
            break;
        case K::Text:
        case K::Texture:
            ++skipped_;
            break;
    }
}

void GuiRasterizer::Draw(const std::vector<const GuiCommand*>& commands) {
    for (const GuiCommand* c : commands)
        if (c)
            DrawOne(*c);
    // Drops clips left open, so they cannot cut the next `Draw`.
    clips_.clear();
}

std::vector<std::uint8_t> GuiRasterizer::Rgba() const {
    std::vector<std::uint8_t> out(premultiplied_.size() * 4);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (size_t i = 0; i < premultiplied_.size(); ++i) {
        const glm::vec4& p = premultiplied_[i];
        // Undoes the premultiplication: (0.5, 0, 0, 0.5) becomes full red with alpha byte 128.
        // Untouched pixels have alpha 0 and become transparent black without a division.
        const glm::vec3 straight = p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(0.0f);
        out[i * 4 + 0] = byte(straight.r);
        out[i * 4 + 1] = byte(straight.g);
        out[i * 4 + 2] = byte(straight.b);
        out[i * 4 + 3] = byte(p.a);
    }
    return out;
}

}  // namespace tools
