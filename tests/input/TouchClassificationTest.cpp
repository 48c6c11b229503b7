// The classification rules of the touch schemes, for a difference d between where a gesture
// began and where the finger is.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/TouchController.h"

namespace game {
namespace {

using glm::vec2;

TEST(TouchClassificationTest, FourWay) {
    struct Case {
        vec2 d;
        int move, rotate;
    };
    const Case cases[] = {
        {{50, 10}, 0, 2},    {{-50, 10}, 1, 3}, {{10, 50}, 2, 0},
        {{10, -50}, 3, 1},   {{30, 30}, 2, 0},  // a tie is vertical
        {{-30, 30}, 2, 0},   {{30, -30}, 3, 1}, {{-30, -30}, 3, 1},
        {{0, 0}, 3, 1},  // no movement at all: down
        {{0.001f, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TouchController::FourWayMoveCode(c.d), c.move) << c.d.x << ", " << c.d.y;
        EXPECT_EQ(TouchController::FourWayRotateCode(c.d), c.rotate) << c.d.x << ", " << c.d.y;
    }
}

// Directions by their angle from the positive x axis: within 30 degrees of an axis one step,
// between 30 and 60 degrees from the horizontal a vertical step first, then a horizontal one.
TEST(TouchClassificationTest, EightWay) {
    struct Case {
        float degrees;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {0, {0}},      {29, {0}},  {31, {2, 0}},   {45, {2, 0}}, {59, {2, 0}},
        {61, {2}},     {90, {2}},  {135, {2, 1}},  {150, {1}},   {180, {1}},
        {-45, {3, 0}}, {-90, {3}}, {-135, {3, 1}}, {-170, {1}},  {-120, {3, 1}},
    };
    for (const Case& c : cases) {
        const float r = c.degrees * 3.14159265f / 180.0f;
        for (float length : {1.0f, 108.0f, 5000.0f}) {
            const TouchController::MoveSteps steps =
                TouchController::EightWayMoveCodes(length * vec2(std::cos(r), std::sin(r)));
            const std::vector<int> got(steps.codes, steps.codes + steps.count);
            EXPECT_EQ(got, c.codes) << c.degrees << " degrees, length " << length;
        }
    }
    // Exactly on the 30 and 60 degree lines (n = 0.5): the axis nearer by the table's bounds.
    EXPECT_EQ(TouchController::EightWayMoveCodes({std::sqrt(3.0f), 1.0f}).count, 1);
    EXPECT_EQ(TouchController::EightWayMoveCodes({std::sqrt(3.0f), 1.0f}).codes[0], 0);
    EXPECT_EQ(TouchController::EightWayMoveCodes({1.0f, std::sqrt(3.0f)}).codes[0], 2);
    EXPECT_EQ(TouchController::EightWayMoveCodes({1.0f, std::sqrt(3.0f)}).count, 1);
    // No movement: one step left, as the table's "otherwise".
    EXPECT_EQ(TouchController::EightWayMoveCodes({0, 0}).count, 1);
    EXPECT_EQ(TouchController::EightWayMoveCodes({0, 0}).codes[0], 1);
}

}  // namespace
}  // namespace game
