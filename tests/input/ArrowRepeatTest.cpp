// A held arrow key moves again at a steady rate, whatever the frame rate.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/DesktopControls.h"

namespace game {
namespace {

using Repeat = DesktopControls::ArrowRepeat;

// Holds the arrow of `code` from the first frame for `seconds` at `fps`; the times of repeats.
std::vector<double> Hold(Repeat& r, int code, double seconds, double fps) {
    std::vector<double> times;
    const int frames = static_cast<int>(std::lround(seconds * fps));
    for (int f = 0; f < frames; ++f) {
        bool pressed[4] = {}, held[4] = {};
        pressed[code] = f == 0;
        held[code] = true;
        if (r.Frame(pressed, held, static_cast<float>(1.0 / fps)) == code)
            times.push_back(f / fps);
    }
    return times;
}

TEST(ArrowRepeatTest, RepeatsAfterTheDelayAtTheIntervalsAverageWhateverTheFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        Repeat r;
        const std::vector<double> times = Hold(r, 0, 3.0, fps);
        ASSERT_FALSE(times.empty());
        EXPECT_NEAR(times.front(), r.delay, 1.0 / fps + 1e-6);
        // Each gap is the interval give or take a frame, and they average out to it exactly:
        // 0.28 s, then every 0.09 s, is 31 repeats within 3 s at any frame rate.
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], r.interval, 1.0 / fps + 1e-6) << i;
        EXPECT_NEAR((times.back() - times.front()) / static_cast<double>(times.size() - 1),
                    r.interval, 1.0 / fps / static_cast<double>(times.size() - 1) + 1e-6);
        EXPECT_NEAR(static_cast<double>(times.size()), 31.0, 1.0);
    }
}

TEST(ArrowRepeatTest, TheArrowPressedLastRepeatsAndAStallDoesNotBurst) {
    Repeat r;
    const float dt = 1.0f / 60.0f;
    bool none[4] = {}, right[4] = {true}, both[4] = {true, true}, left[4] = {false, true};
    r.Frame(right, right, dt);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r.Frame(none, right, dt), -1);
    r.Frame(left, both, dt);  // left joins: it takes the repeat, after its own delay
    int lefts = 0, rights = 0;
    for (int i = 0; i < 60; ++i) {
        const int code = r.Frame(none, both, dt);
        lefts += code == 1;
        rights += code == 0;
    }
    EXPECT_GT(lefts, 0);
    EXPECT_EQ(rights, 0);
    // Left let go: right, still held, repeats again after a fresh delay.
    EXPECT_EQ(r.Frame(none, right, dt), -1);
    // A frame of a whole second repeats once, not eleven times.
    int repeats = 0;
    for (int i = 0; i < 30; ++i)
        repeats += r.Frame(none, right, dt) == 0;
    repeats += r.Frame(none, right, 1.0f) == 0;
    EXPECT_EQ(r.Frame(none, right, dt), -1);
    EXPECT_GT(repeats, 0);
    // Released: nothing more.
    EXPECT_EQ(r.Frame(none, none, 1.0f), -1);
}

}  // namespace
}  // namespace game
