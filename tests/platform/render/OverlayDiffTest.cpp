// Where one frame's overlay differs from the last one's: only the Gui commands that changed,
// came, went or moved in the drawing order.
#include "platform/render/OverlayDiff.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Gui.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

constexpr int kW = 320, kH = 200;

// The overlay's commands of one frame drawn by `draw`.
std::vector<OverlaySpan> SpansOf(Renderer& renderer, const std::function<void()>& draw) {
    renderer.BeginFrame();
    Gui::BeginFrame();
    draw();
    renderer.BeginOverlay();
    renderer.EndOverlay();
    renderer.Present();
    Gui::BeginFrame();
    return renderer.overlay().spans();
}

void Panel() {
    Gui::DrawRect({10, 10, 100, 40}, {0.1f, 0.1f, 0.2f, 0.8f}, 8.0f);
}
void Clock(const char* time) {
    Gui::DrawText({200, 10, 100, 40}, time, 24.0f, {1, 1, 1, 1});
}
void Button(float y) {
    Gui::DrawCircle({50, y}, 20.0f, {0.2f, 0.8f, 0.3f, 1.0f});
}

// Whether the changed boxes cover the point (x, y from the top) and nothing far from `near`.
bool Covers(const BoxSet& changed, int x, int y) {
    const int row = kH - 1 - y;
    for (const ScreenBox& b : changed.boxes())
        if (x >= b.x && x < b.z && row >= b.y && row < b.w)
            return true;
    return false;
}

TEST(OverlayDiffTest, OnlyWhatChangedIsDrawnAgain) {
    auto renderer = CreateNullRenderer(kW, kH);
    const ScreenBox all{0, 0, kW, kH};
    struct Case {
        const char* what;
        std::function<void()> before, now;
        std::vector<glm::ivec2> changed, same;  // points (from the top left)
    } cases[] = {
        {"nothing changed",
         [] { Panel(), Clock("02:15"), Button(150); },
         [] { Panel(), Clock("02:15"), Button(150); },
         {},
         {{50, 25}, {250, 30}, {50, 150}}},
        {"the clock's digits",
         [] { Panel(), Clock("02:15"); },
         [] { Panel(), Clock("02:14"); },
         {{240, 30}},
         {{50, 25}}},
        {"a button that moves",
         [] { Panel(), Button(150); },
         [] { Panel(), Button(120); },
         {{50, 150}, {50, 120}},
         {{50, 25}}},
        {"one that goes and one that comes",
         [] { Panel(), Clock("02:15"); },
         [] { Clock("02:15"), Button(150); },
         {{50, 25}, {50, 150}},
         {{250, 30}}},
        {"two that swap places in the drawing order",
         [] { Panel(), Clock("02:15"), Button(30); },
         [] { Button(30), Panel(), Clock("02:15"); },
         {{50, 30}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<OverlaySpan> before = SpansOf(*renderer, c.before);
        const std::vector<OverlaySpan> now = SpansOf(*renderer, c.now);
        OverlayDiff diff;
        BoxSet changed;
        diff.Compare(before, now, kH, all, changed);
        for (const glm::ivec2& p : c.changed)
            EXPECT_TRUE(Covers(changed, p.x, p.y)) << p.x << "," << p.y;
        for (const glm::ivec2& p : c.same)
            EXPECT_FALSE(Covers(changed, p.x, p.y)) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace engine
