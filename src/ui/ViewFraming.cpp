#include "ui/ViewFraming.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/device/Input.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

using engine::UiRect;

// Corners closer than this in front of the camera count as this close.
constexpr float kNear = 0.1f;
// Steps of the search for the largest picture that fits, and of the search for its place.
constexpr int kSizeSteps = 24;
constexpr int kPlaceSteps = 24;

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex outline of the points, counter-clockwise.
std::vector<glm::vec2> Outline(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3)
        return points;
    std::vector<glm::vec2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, low = k + 1; i > 0; --i) {
        while (k >= low && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// Whether a convex outline and a rectangle overlap by more than an edge (separating axes: the
// rectangle's two and the outline's edge normals).
bool Overlaps(const std::vector<glm::vec2>& outline, const UiRect& r) {
    const glm::vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    const auto separated = [&](glm::vec2 axis) {
        float lo = 1e30f, hi = -1e30f, rlo = 1e30f, rhi = -1e30f;
        for (glm::vec2 p : outline) {
            lo = std::min(lo, glm::dot(p, axis));
            hi = std::max(hi, glm::dot(p, axis));
        }
        for (glm::vec2 p : corners) {
            rlo = std::min(rlo, glm::dot(p, axis));
            rhi = std::max(rhi, glm::dot(p, axis));
        }
        constexpr float kTouch = 1e-3f;
        return hi <= rlo + kTouch || rhi <= lo + kTouch;
    };
    if (separated({1, 0}) || separated({0, 1}))
        return false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 edge = outline[(i + 1) % outline.size()] - outline[i];
        if (separated({-edge.y, edge.x}))
            return false;
    }
    return true;
}

// The union of the areas as the box around them and the parts of that box no area covers.
struct Region {
    UiRect box;
    std::vector<UiRect> holes;
};

Region RegionOf(const std::vector<UiRect>& areas) {
    Region region;
    std::vector<float> xs, ys;
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (const UiRect& a : areas) {
        if (a.width <= 0 || a.height <= 0)
            continue;
        lo = glm::min(lo, a.min());
        hi = glm::max(hi, a.max());
        xs.insert(xs.end(), {a.x, a.x + a.width});
        ys.insert(ys.end(), {a.y, a.y + a.height});
    }
    if (xs.empty())
        return region;
    region.box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // The grid of all the areas' edges: a cell whose middle no area holds is a hole.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const UiRect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.width <= 0 || cell.height <= 0)
                continue;
            const glm::vec2 middle = cell.centre();
            if (std::none_of(areas.begin(), areas.end(),
                             [&](const UiRect& a) { return a.Contains(middle); }))
                region.holes.push_back(cell);
        }
    return region;
}

// Where the middle of `outline` (offsets from its middle, pixels) can go so that it lies in the
// region: the place nearest the middle of the region's box, if there is one.
bool Place(const std::vector<glm::vec2>& outline, const Region& region, glm::vec2& at) {
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (glm::vec2 p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 from = region.box.min() - lo, to = region.box.max() - hi;
    if (from.x > to.x || from.y > to.y)
        return false;
    const glm::vec2 wanted = glm::clamp(region.box.centre(), from, to);
    const auto fits = [&](glm::vec2 c) {
        std::vector<glm::vec2> placed(outline);
        for (glm::vec2& p : placed)
            p += c;
        return std::none_of(region.holes.begin(), region.holes.end(),
                            [&](const UiRect& h) { return Overlaps(placed, h); });
    };
    if (fits(wanted)) {
        at = wanted;
        return true;
    }
    bool found = false;
    float best = 0.0f;
    for (int i = 0; i <= kPlaceSteps; ++i)
        for (int j = 0; j <= kPlaceSteps; ++j) {
            const glm::vec2 c = from + (to - from) * glm::vec2(i, j) / float(kPlaceSteps);
            const float d = glm::dot(c - wanted, c - wanted);
            if ((!found || d < best) && fits(c)) {
                found = true;
                best = d;
                at = c;
            }
        }
    return found;
}

}  // namespace

ViewFraming::Lens ViewFraming::Frame(glm::vec3 position, glm::quat rotation,
                                     const std::vector<glm::vec3>& corners,
                                     const std::vector<UiRect>& areas, glm::vec2 screen,
                                     float padding) {
    Lens lens;
    const Region region = RegionOf(areas);
    if (corners.empty() || region.box.width <= 0 || screen.x <= 0 || screen.y <= 0)
        return lens;
    // The corners in tangent space: across and up over the distance along the camera's axis.
    const glm::quat toCamera = glm::inverse(rotation);
    std::vector<glm::vec2> tangents;
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const glm::vec3& c : corners) {
        const glm::vec3 local = toCamera * (c - position);
        tangents.push_back(glm::vec2(local.x, local.y) / std::max(local.z, kNear));
        lo = glm::min(lo, tangents.back());
        hi = glm::max(hi, tangents.back());
    }
    const glm::vec2 middle = (lo + hi) * 0.5f;
    std::vector<glm::vec2> outline = Outline(tangents);
    for (glm::vec2& t : outline)
        t = (t - middle) * std::max(padding, 1.0f);
    // With half the view's height `half` in tangent units, a tangent unit is this many pixels
    // both ways.
    const auto placed = [&](float half, glm::vec2& at) {
        std::vector<glm::vec2> pixels(outline);
        for (glm::vec2& p : pixels)
            p *= screen.y * 0.5f / half;
        return Place(pixels, region, at);
    };
    // The smallest field of view (the largest picture) that fits.
    float small = std::tan(glm::radians(kMinFov * 0.5f));
    float large = std::tan(glm::radians(kMaxFov * 0.5f));
    glm::vec2 at;
    if (placed(small, at)) {
        large = small;
    } else if (!placed(large, at)) {
        at = region.box.centre();  // nothing fits: the widest view, in the middle
    } else {
        for (int i = 0; i < kSizeSteps; ++i) {
            const float half = 0.5f * (small + large);
            glm::vec2 c;
            if (placed(half, c)) {
                large = half;
                at = c;
            } else {
                small = half;
            }
        }
    }
    const float half = large;
    const float aspect = screen.x / screen.y;
    lens.fieldOfView = glm::degrees(2.0f * std::atan(half));
    lens.shift = at / screen * 2.0f - 1.0f - glm::vec2(middle.x / (half * aspect), middle.y / half);
    return lens;
}

void ViewFraming::Update() {
    engine::Camera* cam = camera.get();
    if (!cam)
        return;
    std::vector<UiRect> rects;
    for (const engine::Ref<engine::Node>& a : areas)
        if (engine::Node* n = a.get())
            if (const UiRect r = engine::RectTransform::Of(n)->ScreenRect();
                r.width > 0 && r.height > 0)
                rects.push_back(r);
    const glm::vec2 screen{static_cast<float>(engine::Input::screenWidth()),
                           static_cast<float>(engine::Input::screenHeight())};
    if (rects.empty() || (rects == framedAreas_ && screen == framedScreen_))
        return;
    framedAreas_ = rects;
    framedScreen_ = screen;
    // The eye's place and turn in the space of the camera's parent.
    const engine::Node* node = cam->node();
    const glm::vec3 eye = node->localPosition() + node->localRotation() * cam->eyeOffset;
    const Lens lens = Frame(eye, node->localRotation(), corners, rects, screen, padding);
    cam->fieldOfView = lens.fieldOfView;
    cam->lensShift = lens.shift;
}

}  // namespace game
