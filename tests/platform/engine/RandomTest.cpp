// The engine's own distributions must give exactly the numbers the GNU C++ library's give for the
// same generator, so a seed plays the same game on every platform and as it did before. The
// tests run on that library and hold the two side by side.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/engine/Random.h"

namespace {

using engine::Random;

TEST(RandomTest, IntegersMatchTheLibrarysDistribution) {
    struct Range {
        int min, max;
    };
    // One value (a number is still taken), small and odd widths, negative ends, widths near
    // and at the whole of int.
    const Range ranges[] = {{0, 0},
                            {5, 5},
                            {0, 1},
                            {0, 3},
                            {-2, 2},
                            {0, 6},
                            {-100, 37},
                            {0, 1 << 24},
                            {INT_MIN, -1},
                            {0, INT_MAX},
                            {INT_MIN, INT_MAX - 1},
                            {INT_MIN, INT_MAX}};
    for (const Range& r : ranges) {
        std::mt19937 theirs(7), ours(7);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(std::uniform_int_distribution<int>(r.min, r.max)(theirs),
                      Random::UniformInt(ours, r.min, r.max))
                << "[" << r.min << ", " << r.max << "] draw " << i;
        // The same count of numbers was taken from both.
        EXPECT_EQ(theirs(), ours());
    }
}

TEST(RandomTest, FloatsMatchTheLibrarysDistribution) {
    const float ranges[][2] = {{0.0f, 1.0f},  {-2.0f, 3.0f}, {4.0f, 7.0f},
                               {0.0f, 3.99f}, {-1e6f, 1e6f}, {2.0f, 2.0f}};
    for (const auto& r : ranges) {
        std::mt19937 theirs(12345), ours(12345);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(std::uniform_real_distribution<float>(r[0], r[1])(theirs),
                      Random::UniformReal(ours, r[0], r[1]))
                << "[" << r[0] << ", " << r[1] << ") draw " << i;
    }
}

TEST(RandomTest, GameDrawsKeepTheirSequences) {
    // Range(int) and Range(float) as the game has always drawn them.
    std::mt19937 theirs(99), ours(99);
    for (int i = 0; i < 2000; ++i) {
        const int lo = i % 7 - 3, hi = lo + 1 + i % 5;
        ASSERT_EQ(std::uniform_int_distribution<int>(lo, hi - 1)(theirs),
                  Random::Range(ours, lo, hi));
        const float t =
            static_cast<float>(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(theirs)) /
            static_cast<float>(1u << 24);
        ASSERT_EQ(-1.0f + 3.0f * t, Random::Range(ours, -1.0f, 2.0f));
    }
    // An empty range takes nothing.
    EXPECT_EQ(Random::Range(ours, 4, 4), 4);
    EXPECT_EQ(Random::Range(ours, 2.0f, 1.0f), 2.0f);
    EXPECT_EQ(theirs(), ours());
}

}  // namespace
