/*
 * Turns nodes into screen positions for scripted touches, and checks a finished screen for layout
 * faults. Tap and Drag measure the node's centre once and queue the finger events for later
 * frames. LayoutProblems works in two passes: the walk over the canvases checks text and touch
 * targets one at a time and collects the drawn rectangles in walk order, then a second pass over
 * that list looks for rectangles that leave the screen or overlap. Sizes are measured in pixels
 * and divided by the canvas scale where a rule is given in canvas units.
 */
#include "platform/ui/UiTesting.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

glm::vec2 UiTesting::ScreenCentre(const Node* node) {
    Canvas* c = node ? node->GetComponentInParent<Canvas>() : nullptr;
    if (!c)
        return {-1.0f, -1.0f};
    return c->ScreenRectOf(node).centre();
}

// The position is measured at the time of the call, not at `frame`, so the node should already be
// laid out and must stay in place until the tap plays. Returns false, with nothing queued, when
// the centre has a negative x, which includes the (-1, -1) for no canvas.
bool UiTesting::Tap(ScriptedInput& input, long frame, const Node* node, int finger) {
    glm::vec2 p = ScreenCentre(node);
    if (p.x < 0.0f)
        return false;
    InputEvent down{InputEvent::Type::Down, finger, p};
    InputEvent up{InputEvent::Type::Up, finger, p};
    input.Add(frame, down, false);
    input.Add(frame + 1, up, false);
    return true;
}

bool UiTesting::Drag(ScriptedInput& input, long frame, const Node* node, glm::vec2 delta,
                     int frames, int finger) {
    glm::vec2 p = ScreenCentre(node);
    // With fewer than one frame the finger would go down and up without a move between, so such a
    // drag is refused before anything is queued.
    if (p.x < 0.0f || frames < 1)
        return false;
    input.Add(frame, {InputEvent::Type::Down, finger, p}, false);
    // Counting from 1 makes the last move land on the full delta: 100 pixels over 4 frames gives
    // moves at 25, 50, 75 and 100 on frames +1 to +4, and the release follows on frame +5.
    for (int i = 1; i <= frames; ++i) {
        glm::vec2 at = p + delta * (static_cast<float>(i) / static_cast<float>(frames));
        input.Add(frame + i, {InputEvent::Type::Move, finger, at}, false);
    }
    input.Add(frame + frames + 1, {InputEvent::Type::Up, finger, p + delta}, false);
    return true;
}

}  // namespace engine

namespace engine {
namespace {

constexpr float kVisibleAlpha = 0.02f;

// What the walk found drawn: a rectangle on screen (pixels) and where it came from.
struct Drawn {
    const Node* node = nullptr;
    UiRect rect;
    bool layer = false;     // a backdrop: covers nearly the whole screen, or is faint
    bool covering = false;  // ... opaque enough to hide what is under it
    std::string what;
};

// Strict: the search starts at b's parent, so a node is not its own ancestor. A null b gives
// false.
bool IsAncestor(const Node* a, const Node* b) {
    for (const Node* n = b ? b->parent() : nullptr; n; n = n->parent())
        if (n == a)
            return true;
    return false;
}

// An empty `a` yields `b` unchanged, so a union can start from a default rectangle without pulling
// in the point (0, 0).
UiRect Union(const UiRect& a, const UiRect& b) {
    if (a.width <= 0 && a.height <= 0)
        return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Describe(const UiRect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f} px)", r.x, r.y, r.width, r.height);
}

}  // namespace

// Climbs from the node and puts each name in front: "Button", "Panel/Button", "Root/Panel/Button".
// The topmost node, which has no parent, is left out, so that node and null both give an empty
// path.
std::string UiTesting::PathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n && n->parent(); n = n->parent())
        path = n->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::vector<std::string> UiTesting::LayoutProblems(const LayoutRules& rules) {
    std::vector<std::string> problems;
    std::vector<Drawn> drawn;
    const UiRect screen{0.0f, 0.0f, static_cast<float>(Input::screenWidth()),
                        static_cast<float>(Input::screenHeight())};
    const float screenArea = screen.width * screen.height;
    const float tolerance = 1.0f;  // pixels

    for (Canvas* canvas : Canvas::Canvases()) {
        const float unit = canvas->scaleFactor();
        canvas->Walk([&](const UiVisit& v) {
            // The part of the node left by its clipping ancestors. Images are judged by this; text
            // is held against the full rectangle, so scrolling alone does not make it fail to fit.
            UiRect box = v.clipped ? UiRect::Intersect(v.clip, v.screen) : v.screen;
            const std::string path = PathOf(v.node);
            for (Widget* w : v.node->GetComponents<Widget>()) {
                if (!w->enabled())
                    continue;
                if (auto* text = dynamic_cast<Text*>(w)) {
                    if (text->text().find_first_not_of(" \t\n") == std::string::npos ||
                        text->DrawColor(v).a <= kVisibleAlpha)
                        continue;
                    UiRect glyphs;
                    // Any placed piece with visible characters replaces this start value. Without
                    // such a piece `glyphs` keeps zero width and the text is skipped before the
                    // value is used.
                    float smallest = 1e9f;
                    for (const PlacedText& p : text->LayoutIn(v)) {
                        if (p.text.find_first_not_of(" \t") == std::string::npos)
                            continue;
                        // Placed pieces are relative to the box's top-left corner, y down.
                        const UiRect piece{v.screen.x + p.x,
                                           v.screen.y + v.screen.height - p.y - p.height, p.width,
                                           p.height};
                        glyphs = Union(glyphs, piece);
                        smallest = std::min(smallest, p.fontSize);
                    }
                    if (glyphs.width <= 0)
                        continue;
                    // At a scale of 2, a 52 pixel font is 26 units. The half unit of slack lets
                    // rounded sizes through: with a minimum of 26, 25.5 passes and 25.4 is
                    // reported.
                    const float drawnUnits = smallest / unit;
                    if (drawnUnits < rules.minFontSize - 0.5f)
                        problems.push_back(
                            fmt::format("{}: text \"{}\" drawn at {:.1f} units "
                                        "(smallest allowed {:.0f})",
                                        path, text->text(), drawnUnits, rules.minFontSize));
                    if (glyphs.x < v.screen.x - tolerance || glyphs.y < v.screen.y - tolerance ||
                        glyphs.x + glyphs.width > v.screen.x + v.screen.width + tolerance ||
                        glyphs.y + glyphs.height > v.screen.y + v.screen.height + tolerance)
                        problems.push_back(fmt::format("{}: text \"{}\" {} does not fit its box {}",
                                                       path, text->text(), Describe(glyphs),
                                                       Describe(v.screen)));
                    // A text scrolled out of its clipping view is out of sight.
                    const UiRect seen = UiRect::Intersect(glyphs, v.clipped ? v.clip : glyphs);
                    if (seen.width > 0 && seen.height > 0)
                        drawn.push_back(
                            {v.node, seen, false, false, "text \"" + text->text() + "\""});
                } else if (auto* image = dynamic_cast<Image*>(w)) {
                    const float alpha = image->DrawColor(v).a;
                    if (alpha <= kVisibleAlpha || box.width <= 0 || box.height <= 0)
                        continue;
                    const UiRect onScreen = UiRect::Intersect(box, screen);
                    // Only the part on screen counts, so a picture larger than the screen is still
                    // measured against it. On 1000 by 2000 pixels the limit is 1,900,000.
                    const bool whole = onScreen.width * onScreen.height >= 0.95f * screenArea;
                    // A faint picture that takes no touch (a band marking an area) is a backdrop
                    // too: what is drawn over it stays readable.
                    const bool faint = alpha < rules.backdropAlpha && !image->raycastTarget;
                    drawn.push_back({v.node, box, whole || faint,
                                     whole && alpha >= rules.coveringAlpha, "image"});
                } else if (auto* sel = dynamic_cast<Selectable*>(w)) {
                    // Selectables are checked for size but not added to `drawn`; a button takes
                    // part in the overlap check through its images and texts.
                    if (!sel->IsInteractable() || !v.interactable || !v.blocksRaycasts)
                        continue;
                    // Uses the unclipped rectangle, so a button half scrolled out of view keeps
                    // its full size. At scale 1, 120 by 90 pixels measures 90 and fails a minimum
                    // of 100.
                    const float side = std::min(v.screen.width, v.screen.height) / unit;
                    const UiRect onScreen = UiRect::Intersect(v.screen, screen);
                    const bool layer = onScreen.width * onScreen.height >= 0.95f * screenArea;
                    if (!layer && side < rules.minTouchTarget - 0.5f)
                        problems.push_back(
                            fmt::format("{}: touch target {:.0f} units across "
                                        "(at least {:.0f})",
                                        path, side, rules.minTouchTarget));
                }
            }
            return true;
        });
    }

    // Whatever an opaque backdrop covers is out of sight.
    size_t first = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].covering)
            first = i;
    for (size_t i = first; i < drawn.size(); ++i) {
        const Drawn& a = drawn[i];
        if (a.layer)
            continue;
        if (a.rect.x < -tolerance || a.rect.y < -tolerance ||
            a.rect.x + a.rect.width > screen.width + tolerance ||
            a.rect.y + a.rect.height > screen.height + tolerance)
            problems.push_back(fmt::format("{}: {} {} reaches off the screen", PathOf(a.node),
                                           a.what, Describe(a.rect)));
        // Starting after i reports each pair once. Pairs on one node or in an ancestor line are
        // meant to overlap, such as a label inside its button's picture.
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& b = drawn[j];
            if (b.layer || a.node == b.node || IsAncestor(a.node, b.node) ||
                IsAncestor(b.node, a.node))
                continue;
            const UiRect both = UiRect::Intersect(a.rect, b.rect);
            // Both sides must exceed the tolerance, so neighbours that touch or share a one pixel
            // strip are not reported.
            if (both.width > tolerance && both.height > tolerance)
                problems.push_back(fmt::format("{}: {} {} overlaps {}: {} {}", PathOf(a.node),
                                               a.what, Describe(a.rect), PathOf(b.node), b.what,
                                               Describe(b.rect)));
        }
    }
    return problems;
}

}  // namespace engine
