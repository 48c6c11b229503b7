/*
 * Measures a list of surveyed widgets against the layout figures and returns a line of text for
 * each breach. CheckScreen takes a fresh survey and hands it to Check, which keeps no state
 * between calls. Check goes over the list three times: each widget alone, each free area against
 * the widgets, then each pair of widgets. Rectangles are in pixels with y growing upwards, while
 * the limits are canvas units, so pixel figures are divided by a widget's `unit` before they meet
 * a limit.
 */
#include "ui/LayoutRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"

namespace game {
namespace {

using engine::SurveyedWidget;
using engine::UiRect;
using Kind = SurveyedWidget::Kind;

// Applies to pixel comparisons only; the limits in canvas units allow half a unit instead.
constexpr float kTolerance = 1.0f;  // pixels: rounding of the layout

std::string Rect(const UiRect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f} px)", r.x, r.y, r.width, r.height);
}

// A text on one line of the report.
std::string Quoted(const std::string& text) {
    // Only line breaks are escaped; quotes and backslashes inside the text pass through unchanged.
    std::string out = "\"";
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

std::string What(const SurveyedWidget& w) {
    switch (w.kind) {
        case Kind::Text:
            return "text " + Quoted(w.text);
        case Kind::Picture:
            return "picture";
        case Kind::Target:
            return w.listRow ? "list row " + Quoted(w.text) : "touch target";
        case Kind::FreeArea:
            return "free area";
    }
    return {};
}

// How far `r` reaches past each side of `area` (pixels, positive when past): left, right,
// bottom, top.
struct Reach {
    // A side that stays within the area is negative, so most() is at or below zero when the whole
    // rectangle is inside.
    float left, right, bottom, top;
    float most() const { return std::max({left, right, bottom, top}); }
    // Exact float comparison works here because most() returns one of these four values; on a tie
    // the earlier side in the chain is named.
    const char* side() const {
        const float m = most();
        return m == left ? "left" : m == right ? "right" : m == bottom ? "bottom" : "top";
    }
};
// With an area 1080 wide at x 0, a rectangle at x -5 and 100 wide gives left 5 and right 95 - 1080
// = -985.
Reach Past(const UiRect& r, const UiRect& area) {
    return {area.x - r.x, r.x + r.width - (area.x + area.width), area.y - r.y,
            r.y + r.height - (area.y + area.height)};
}

bool Inside(const UiRect& inner, const UiRect& outer) {
    return Past(inner, outer).most() <= kTolerance;
}

// Walks the parent chain both ways, so the order of the arguments doesn't matter. Two entries
// surveyed from the same node count as nested too.
bool Nested(const SurveyedWidget& a, const SurveyedWidget& b) {
    const auto within = [](const engine::Node* n, const engine::Node* of) {
        for (; n; n = n->parent())
            if (n == of)
                return true;
        return false;
    };
    return a.node == b.node || within(a.node, b.node) || within(b.node, a.node);
}

// The size stops at zero, so a rectangle narrower than twice `by` collapses instead of turning
// inside out.
UiRect Inset(const UiRect& r, float by) {
    return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by),
            std::max(0.0f, r.height - 2 * by)};
}

// Distance between two rectangles; 0 when they touch or overlap.
float Gap(const UiRect& a, const UiRect& b) {
    // On each axis at most one difference is positive. Rectangles 30 px apart across and 40 px
    // apart in height are 50 px apart, measured corner to corner.
    const float dx = std::max({0.0f, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const float dy = std::max({0.0f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::vector<LayoutProblem> LayoutRules::Check(const std::vector<SurveyedWidget>& shown,
                                              bool inPlay) const {
    std::vector<LayoutProblem> out;
    const UiRect screen{0.0f, 0.0f, static_cast<float>(engine::Input::screenWidth()),
                        static_cast<float>(engine::Input::screenHeight())};
    const UiRect safe = engine::Canvas::safeRect();
    const auto add = [&](const SurveyedWidget& w, const char* rule, std::string figures) {
        out.push_back({w.path, rule, std::move(figures)});
    };
    // Free areas are regions to keep clear, not content, and a target no touch reaches can't be
    // missed or hit by mistake.
    const auto counts = [](const SurveyedWidget& w) {
        return !w.backdrop && w.kind != Kind::FreeArea && (w.kind != Kind::Target || w.reachable);
    };

    // The position checks form a chain from worst to mildest, so a widget off the screen isn't
    // reported again for the safe area and the margin.
    for (const SurveyedWidget& w : shown) {
        if (!counts(w))
            continue;
        // Where it lies: on the screen, out of the insets, clear of the edges.
        if (const Reach off = Past(w.rect, screen); off.most() > kTolerance) {
            add(w, "off screen",
                fmt::format("{} {} reaches {:.0f} px past the {} edge", What(w), Rect(w.rect),
                            off.most(), off.side()));
        } else if (const Reach in = Past(w.rect, safe); in.most() > kTolerance) {
            add(w, "safe area",
                fmt::format("{} {} reaches {:.0f} px into the {} inset", What(w), Rect(w.rect),
                            in.most(), in.side()));
        } else if (const Reach near = Past(w.rect, Inset(safe, margin * w.unit));
                   near.most() > kTolerance) {
            // `near` is measured from the inset rectangle, so the distance to the safe edge is the
            // margin less the overshoot: at 2 px a unit, 18 px past a 24 unit margin leaves 24 - 9
            // = 15 units.
            add(w, "margin",
                fmt::format("{} {} is {:.0f} units from the {} edge (at least {:.0f})", What(w),
                            Rect(w.rect), margin - near.most() / w.unit, near.side(), margin));
        }

        if (w.kind == Kind::Text) {
            const float least = w.caption ? captionText : bodyText;
            if (w.fontSize < least - 0.5f)
                add(w, "text size",
                    fmt::format("{} drawn at {:.1f} units (a {} at least {:.0f})", What(w),
                                w.fontSize, w.caption ? "caption" : "text", least));
            if (Past(w.glyphs, w.box).most() > kTolerance)
                add(w, "text fit",
                    fmt::format("{} {} does not fit its box {}", What(w), Rect(w.glyphs),
                                Rect(w.box)));
        }
        if (w.kind == Kind::Target) {
            // The shorter side decides: a box of 180 x 300 px at 1.5 px a unit is 120 units across
            // and fails a limit of 140.
            const float side = std::min(w.box.width, w.box.height) / w.unit;
            if (side < touchTarget - 0.5f)
                add(w, "target size",
                    fmt::format("{} {:.0f} x {:.0f} units (at least {:.0f} x {:.0f})", What(w),
                                w.box.width / w.unit, w.box.height / w.unit, touchTarget,
                                touchTarget));
        }
    }

    // In play, the areas kept free for what is behind the widgets.
    for (const SurveyedWidget& area : shown) {
        if (!inPlay || area.kind != Kind::FreeArea)
            continue;
        for (const SurveyedWidget& w : shown) {
            // Both sides of the shared rectangle must exceed the tolerance, so widgets that merely
            // touch the area's edge pass.
            const UiRect both = UiRect::Intersect(area.rect, w.rect);
            if (counts(w) && w.layer == 0 && !Nested(area, w) && both.width > kTolerance &&
                both.height > kTolerance)
                add(w, "free area",
                    fmt::format("{} {} lies over {} {}", What(w), Rect(w.rect), area.path,
                                Rect(area.rect)));
        }
    }

    // Pairs: drawn widgets over each other, targets too close together.
    for (size_t i = 0; i < shown.size(); ++i) {
        const SurveyedWidget& a = shown[i];
        if (!counts(a))
            continue;
        // Starting after `i` meets each pair once, and the breach is filed under the widget that
        // comes earlier in the list.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const SurveyedWidget& b = shown[j];
            // What floats over the screen (messages, an open list, where a touch beside it only
            // closes it) lies over other widgets by design.
            if (!counts(b) || Nested(a, b) || a.layer != b.layer)
                continue;
            // A drawn widget paired with a target matches neither branch below, so a picture may
            // lie over a touch target without a report.
            const bool drawnA = a.kind != Kind::Target, drawnB = b.kind != Kind::Target;
            // What lies inside an outline is clear of it.
            const bool framed =
                (a.frame && Inside(b.rect, a.rect)) || (b.frame && Inside(a.rect, b.rect));
            if (drawnA && drawnB && !framed) {
                const UiRect both = UiRect::Intersect(a.rect, b.rect);
                if (both.width > kTolerance && both.height > kTolerance)
                    add(a, "overlap",
                        fmt::format("{} {} overlaps {}: {} {}", What(a), Rect(a.rect), b.path,
                                    What(b), Rect(b.rect)));
            } else if (!drawnA && !drawnB && !(a.listRow && b.listRow)) {
                // The smaller unit gives the larger gap, the lenient reading: 30 px between units
                // of 1.5 and 2 counts as 20, not 15. Overlapping targets have a gap of 0 and are
                // reported here.
                const float unit = std::min(a.unit, b.unit);
                const float gap = Gap(a.rect, b.rect) / unit;
                if (gap < touchGap - 0.5f)
                    add(a, "target gap",
                        fmt::format("{} {} is {:.0f} units from {} {} (at least {:.0f})", What(a),
                                    Rect(a.rect), gap, b.path, Rect(b.rect), touchGap));
            }
        }
    }
    return out;
}

std::vector<LayoutProblem> LayoutRules::CheckScreen(bool inPlay) const {
    return Check(engine::LayoutSurvey::Take(), inPlay);
}

}  // namespace game
