/*
 * Collects the widgets showing now into one flat list, in the order the canvases are walked, and
 * cuts from it what an opaque layer hides. `Take` walks the canvases and hands each enabled widget
 * to a `Surveyor`, which drops what cannot be seen or touched and records the rest in `out`. A
 * second pass tests by raycast whether the recorded targets can be reached. It finds them by index
 * into `out`, so nothing may be inserted or removed ahead of them before it has run. The rows of
 * an open drop-down come after that pass, and the cut comes last.
 */
#include "platform/ui/LayoutSurvey.h"

#include <algorithm>

#include "platform/engine/Gui.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FloatingLayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Alpha at or below this counts as unseen. It is compared with the final drawn alpha, so a fully
// opaque text in a faded-out group is dropped too.
constexpr float kVisibleAlpha = 0.02f;
// Share of the screen's area, or of a side, that makes a picture a layer.
constexpr float kWhole = 0.95f;

// An empty string is blank too, since the search then finds nothing.
bool Blank(const std::string& s, const char* spaces) {
    return s.find_first_not_of(spaces) == std::string::npos;
}

// The smallest rectangle around both. An `a` with neither width nor height is ignored rather than
// merged, so a running union can start from an empty rectangle without being pulled to its origin.
UiRect Union(const UiRect& a, const UiRect& b) {
    if (a.width <= 0 && a.height <= 0)
        return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A node counts as within itself. A null node is within nothing.
bool Within(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->parent())
        if (n == ancestor)
            return true;
    return false;
}

// Looks at the node and its ancestors. A disabled `FloatingLayer` does not count.
bool Floats(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Widget* w : n->GetComponents<Widget>())
            if (w->enabled() && dynamic_cast<FloatingLayer*>(w))
                return true;
    return false;
}

struct Surveyor {
    // Held by reference, so the options must outlive the surveyor.
    const LayoutSurvey::Options& options;
    UiRect screen{0.0f, 0.0f, static_cast<float>(Input::screenWidth()),
                  static_cast<float>(Input::screenHeight())};
    std::vector<SurveyedWidget> out;

    // Measures the on-screen part only, so a picture does not pass for a whole layer by hanging
    // far over the edges.
    float Area(const UiRect& r) const {
        const UiRect on = UiRect::Intersect(r, screen);
        return on.width * on.height;
    }
    bool Whole(const UiRect& r) const { return Area(r) >= kWhole * screen.width * screen.height; }
    // One long side is enough: on a 1080 x 1920 screen a band 1080 wide and 100 high passes, since
    // 1080 is over 0.95 * 1080 = 1026.
    bool Across(const UiRect& r) const {
        const UiRect on = UiRect::Intersect(r, screen);
        return on.width >= kWhole * screen.width || on.height >= kWhole * screen.height;
    }

    // Fills what the kinds share. `box` stays whole while `rect` is cut to the clip, so comparing
    // the two shows how much is scrolled away.
    SurveyedWidget Base(SurveyedWidget::Kind kind, const UiVisit& v, float unit) const {
        SurveyedWidget w;
        w.kind = kind;
        w.layer = Floats(v.node) ? 1 : 0;
        w.node = v.node;
        w.path = LayoutSurvey::PathOf(v.node);
        w.box = v.screen;
        w.rect = v.clipped ? UiRect::Intersect(v.clip, v.screen) : v.screen;
        w.unit = unit;
        return w;
    }

    void AddText(const Text& text, const UiVisit& v, float unit) {
        if (Blank(text.text(), " \t\n") || text.DrawColor(v).a <= kVisibleAlpha)
            return;
        // Grows over the pieces that have visible characters; blank ones would widen the glyph
        // rectangle and could set the smallest size.
        UiRect glyphs;
        float smallest = 1e9f;
        for (const PlacedText& p : text.LayoutIn(v)) {
            if (Blank(p.text, " \t"))
                continue;
            // Placed pieces are relative to the box's top-left corner, y down.
            const UiRect piece{v.screen.x + p.x, v.screen.y + v.screen.height - p.y - p.height,
                               p.width, p.height};
            glyphs = Union(glyphs, piece);
            smallest = std::min(smallest, p.fontSize);
        }
        if (glyphs.width <= 0)
            return;
        SurveyedWidget w = Base(SurveyedWidget::Kind::Text, v, unit);
        w.text = text.text();
        // Placed sizes are in pixels: 60 px at 1.5 pixels per unit is recorded as 40 canvas units.
        w.fontSize = smallest / unit;
        w.caption = text.caption;
        w.glyphs = glyphs;
        // A text scrolled out of its view is out of sight.
        w.rect = v.clipped ? UiRect::Intersect(v.clip, glyphs) : glyphs;
        if (w.rect.width <= 0 || w.rect.height <= 0)
            return;
        out.push_back(std::move(w));
    }

    void AddPicture(const Image& image, const UiVisit& v, float unit) {
        const float alpha = image.DrawColor(v).a;
        SurveyedWidget w = Base(SurveyedWidget::Kind::Picture, v, unit);
        if (alpha <= kVisibleAlpha || w.rect.width <= 0 || w.rect.height <= 0)
            return;
        // Judged on the clipped rectangle, so a large picture in a small scroll view is not a
        // whole layer.
        const bool whole = Whole(w.rect);
        const bool faint = alpha < options.backdropAlpha && !image.raycastTarget;
        // A picture over the whole screen is a backdrop even when it takes touches; a faint one or
        // a band is one only when it lets them through.
        w.backdrop = whole || faint || (Across(w.rect) && !image.raycastTarget);
        // An outline never covers, however opaque, because its inside shows what was drawn before.
        w.covering = whole && alpha >= options.coveringAlpha && !image.outline;
        w.frame = image.outline;
        out.push_back(std::move(w));
    }

    void AddTarget(const Selectable& target, const UiVisit& v, float unit) {
        // The target's own state and both flags of the visit must allow a touch; otherwise it is
        // left out, not listed as unreachable.
        if (!target.IsInteractable() || !v.interactable || !v.blocksRaycasts)
            return;
        SurveyedWidget w = Base(SurveyedWidget::Kind::Target, v, unit);
        if (w.rect.width <= 0 || w.rect.height <= 0)
            return;
        w.backdrop = Whole(w.rect);
        // An index is kept rather than a pointer, because `out` may move its elements as it grows.
        targets_.push_back(out.size());
        out.push_back(std::move(w));
    }

    // The rows of the open list, drawn over every canvas.
    void AddList(const Dropdown& d) {
        Canvas* canvas = d.node()->GetComponentInParent<Canvas>();
        const float unit = canvas ? canvas->scaleFactor() : 1.0f;
        const int rows = static_cast<int>(d.options.size());
        // Each option gives two records, a touch target for the row and a text for its label. The
        // rows are not entered in `targets_`, so they keep the default `reachable`.
        for (int i = 0; i < rows; ++i) {
            SurveyedWidget row;
            row.kind = SurveyedWidget::Kind::Target;
            row.node = d.node();
            row.path = LayoutSurvey::PathOf(d.node()) + "/Row" + std::to_string(i);
            row.text = d.options[static_cast<size_t>(i)];
            row.rect = row.box = d.RowRect(i);
            row.unit = unit;
            row.layer = 2;
            row.listRow = true;
            out.push_back(row);
            // The option as the list draws it: at the list's size, inside the row's padding.
            const float px = d.fontSize * unit;
            const float pad = 24.0f * unit;
            const glm::vec2 size = Gui::MeasureText(row.text, px, i == d.value());
            // Copied from the row to keep its node, unit and layer; the fields that differ for a
            // text are then replaced.
            SurveyedWidget text = row;
            text.kind = SurveyedWidget::Kind::Text;
            text.path += "/Text";
            text.listRow = false;
            // The padding comes off both sides: a row 600 px wide at unit 2 has 48 px of padding
            // on each and leaves a box of 504. The maximum keeps a narrow row from giving a
            // negative width.
            text.box = {row.rect.x + pad, row.rect.y, std::max(0.0f, row.rect.width - 2 * pad),
                        row.rect.height};
            text.rect = text.glyphs = {text.box.x, row.rect.y + (row.rect.height - size.y) * 0.5f,
                                       size.x, size.y};
            text.fontSize = d.fontSize;
            out.push_back(text);
        }
    }

    std::vector<size_t> targets_;  // indices into `out`
};

}  // namespace

std::string LayoutSurvey::PathOf(const Node* node) {
    std::string path;
    // Stops at the node without a parent, whose name is left out, so that node's own path is
    // empty.
    for (const Node* n = node; n && n->parent(); n = n->parent())
        path = n->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::vector<SurveyedWidget> LayoutSurvey::Take(const Options& options) {
    Surveyor s{options};
    for (Canvas* canvas : Canvas::Canvases()) {
        const float unit = canvas->scaleFactor();
        canvas->Walk([&](const UiVisit& v) {
            // One node can give several records, such as an `Image` and a `Selectable` on the same
            // button. For each widget the first matching type decides, and a `Dropdown` is taken
            // as a `Selectable`.
            for (Widget* w : v.node->GetComponents<Widget>()) {
                if (!w->enabled())
                    continue;
                if (auto* text = dynamic_cast<Text*>(w))
                    s.AddText(*text, v, unit);
                else if (auto* image = dynamic_cast<Image*>(w))
                    s.AddPicture(*image, v, unit);
                else if (auto* target = dynamic_cast<Selectable*>(w))
                    s.AddTarget(*target, v, unit);
                else if (dynamic_cast<KeepClear*>(w))
                    s.out.push_back(s.Base(SurveyedWidget::Kind::FreeArea, v, unit));
            }
            return true;
        });
    }
    // A target whose centre a touch does not reach is under something that takes the touch.
    for (size_t i : s.targets_) {
        SurveyedWidget& t = s.out[i];
        // Probes the centre of the clipped rectangle, so a target scrolled half out is tested in
        // the middle of the part that shows.
        const Node* hit = Canvas::Raycast(t.rect.centre());
        // A hit on a descendant counts, as a label inside a button may be what the ray meets
        // first.
        t.reachable = hit && Within(hit, t.node);
    }
    if (Dropdown* open = Canvas::openPopup(); open && open->isActiveAndEnabled() && open->isOpen())
        s.AddList(*open);

    // The last covering picture wins and is itself kept: with covering entries at 3 and 7, the
    // result starts at 7. With none, `first` stays 0 and the whole list is returned.
    size_t first = 0;
    for (size_t i = 0; i < s.out.size(); ++i)
        if (s.out[i].covering)
            first = i;
    return {s.out.begin() + static_cast<std::ptrdiff_t>(first), s.out.end()};
}

}  // namespace engine
