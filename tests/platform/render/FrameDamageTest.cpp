// A kept frame is drawn again only where something moved, the layer changed or the HUD changed,
// and whole whenever what it shows cannot be known.
#include "platform/render/FrameDamage.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const ScreenBox kFrame{0, 0, 200, 100};

BoxSet Boxes(std::initializer_list<ScreenBox> boxes) {
    BoxSet set;
    for (const ScreenBox& b : boxes)
        set.Add(b, kFrame);
    return set;
}

long Area(const std::vector<ScreenBox>& boxes) {
    long a = 0;
    for (const ScreenBox& b : boxes)
        a += static_cast<long>(b.z - b.x) * (b.w - b.y);
    return a;
}

// One frame: its 3D pass over the layer (version 1 unless said), its HUD, and what it showed.
struct Frame {
    bool kept = true;
    bool fromLayer = true;
    uint64_t version = 1;
    glm::ivec2 shift{0};
    BoxSet drawn, relaid, hudChanged;
    bool hud = true;
};

struct Result {
    bool partial;
    std::vector<ScreenBox> sceneRestore, hudRestore, over;
    ScreenBox shown;
};

Result Draw(FrameDamage& damage, const Frame& f) {
    Result r;
    damage.Begin(kFrame, f.kept);
    r.partial = damage.Scene(f.fromLayer, f.version, f.shift, f.drawn, f.relaid, r.sceneRestore);
    if (f.hud)
        damage.Hud(f.hudChanged, r.hudRestore, r.over);
    r.shown = damage.End(BoxSet());
    if (!f.hud)
        damage.Forget();
    return r;
}

TEST(FrameDamageTest, DrawnAgainWhereThingsMovedAndTheHudChanged) {
    FrameDamage damage;
    Frame first;
    first.drawn = Boxes({{10, 10, 30, 30}});
    const Result r0 = Draw(damage, first);
    EXPECT_FALSE(r0.partial) << "nothing is known of the first frame";
    EXPECT_EQ(Area(r0.over), 200L * 100) << "the HUD over all of it";

    Frame next;
    next.drawn = Boxes({{40, 10, 60, 30}});
    next.relaid = Boxes({{100, 50, 110, 60}});
    next.hudChanged = Boxes({{150, 80, 170, 90}, {45, 15, 55, 25}});
    const Result r1 = Draw(damage, next);
    ASSERT_TRUE(r1.partial);
    // The layer where the cube was and is, and where the layer itself changed.
    EXPECT_EQ(Area(r1.sceneRestore), 400 + 400 + 100);
    // The HUD's change over nothing drawn again takes the layer first; the one over the cube
    // does not.
    EXPECT_EQ(Area(r1.hudRestore), 200);
    EXPECT_EQ(Area(r1.over), 400 + 400 + 100 + 200);
    EXPECT_EQ(r1.shown, ScreenBox(10, 10, 170, 90));
}

TEST(FrameDamageTest, DrawnWholeWhenTheFrameCannotBeKnown) {
    struct Case {
        const char* what;
        void (*change)(Frame&);
    } cases[] = {
        {"the frame was not kept", [](Frame& f) { f.kept = false; }},
        {"not from the layer", [](Frame& f) { f.fromLayer = false; }},
        {"the layer was drawn again", [](Frame& f) { f.version = 2; }},
        {"the layer lies shifted",
         [](Frame& f) {
             f.shift = {3, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        Draw(damage, Frame());
        Frame f;
        c.change(f);
        const Result r = Draw(damage, f);
        EXPECT_FALSE(r.partial);
        EXPECT_EQ(Area(r.sceneRestore), 200L * 100);
        EXPECT_EQ(r.shown, kFrame);
        // And the frame after one drawn whole is known again.
        EXPECT_EQ(Draw(damage, f).partial, f.kept && f.fromLayer);
    }
    // A frame the HUD did not go over leaves the next one nothing to build on.
    FrameDamage damage;
    Draw(damage, Frame());
    Frame bare;
    bare.hud = false;
    Draw(damage, bare);
    EXPECT_FALSE(Draw(damage, Frame()).partial);
}

}  // namespace
}  // namespace engine
