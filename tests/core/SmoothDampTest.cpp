// The critically damped step used by camera turns and the magnet's lift.

#include "core/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

// Each case calls SmoothDamp 600 times, feeding back the returned value and the same w, and checks
// every step as well as the resting place. The second test holds single steps of zero length,
// where neither value nor w may be spoiled.
TEST(SmoothDamp, ApproachesWithoutPassingTheTargetAtAnyFrameLength) {
    struct Case {
        // The cases include a dt of 1/3 against a smoothTime of 0.3, a start already on the
        // target, and a smoothTime of 0, where a plain division would give NaN.
        float from, to, smoothTime, dt;
    } cases[] = {{270, 360, 0.3f, 1 / 60.0f},    {270, 360, 0.3f, 1 / 3.0f},
                 {359.8f, 270, 0.3f, 1 / 60.0f}, {0, 20, 1.5f, 0.05f},
                 {5, 5, 0.3f, 1 / 60.0f},        {1, 0, 0.0f, 1 / 60.0f}};
    for (const Case& c : cases) {
        float v = c.from, w = 0.0f;
        for (int i = 0; i < 600; ++i) {
            const float next = SmoothDamp(v, c.to, w, c.smoothTime, c.dt);
            ASSERT_FALSE(std::isnan(next) || std::isnan(w));
            if (c.to >= c.from)
                EXPECT_LE(next, c.to);
            else
                EXPECT_GE(next, c.to);
            // The product is positive for a step towards the target in either direction. The
            // distance scales the slack: over 90 units, -1e-4 allows a backward step of only about
            // 1e-6.
            EXPECT_GE((next - v) * (c.to - c.from), -1e-4f);  // never turns back
            v = next;
        }
        EXPECT_NEAR(v, c.to, 0.01f) << c.from << " -> " << c.to;
    }
}

TEST(SmoothDamp, AFrameOfNoLengthChangesNothing) {
    float w = 0.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(3.0f, 3.0f, w, 0.3f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(w, 0.0f);
    // Now w is non-zero and the value is off its target, so a division by dt would show as NaN or
    // infinity.
    w = 4.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(1.0f, 3.0f, w, 0.3f, 0.0f), 1.0f);
}

}  // namespace
}  // namespace game
