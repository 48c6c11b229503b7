// Rays against world boxes: the nearest box ahead, and where a box's shadow falls.
#include "platform/render/BoxCast.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A ray stops at the near side of the first box in its way; boxes behind it or beside it, and
// a way free of boxes, leave it at the limit.
TEST(BoxCastTest, RayStopsAtTheNearestBoxAhead) {
    const std::vector<BoxCast::Box> boxes = {{{-1, -1, 4}, {1, 1, 6}},
                                             {{-1, -1, 9}, {1, 1, 10}},
                                             {{-1, -1, -6}, {1, 1, -4}},
                                             {{5, -1, 1}, {7, 1, 3}}};
    struct Case {
        glm::vec3 origin, direction;
        float want;
    } cases[] = {{{0, 0, 0}, {0, 0, 1}, 4.0f},   // the nearer of two ahead
                 {{0, 0, 0}, {0, 0, -1}, 4.0f},  // the one behind, looked at
                 {{0, 3, 0}, {0, 0, 1}, 20.0f},  // passes above them all
                 {{0, 0, 5}, {0, 0, 1}, 0.0f},   // starts inside one
                 {{6, 0, -2}, {0, 0, 1}, 3.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BoxCast::RayDistance(c.origin, c.direction, boxes, 20.0f), c.want)
            << c.origin.x << "," << c.origin.y << "," << c.origin.z;
}

// A box's shadow falls from the nearest receiver below it to the farthest; on a column it
// rests on, the column (not the floor past it) takes the shadow.
TEST(BoxCastTest, ShadowFallsOnTheFirstReceiversBelow) {
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const BoxCast::Box floor{{-5.0f, -1.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
    const BoxCast::Box step{{0.0f, 0.0f, -5.0f}, {5.0f, 1.0f, 5.0f}};
    struct Case {
        const char* what;
        glm::vec3 at;
        std::vector<BoxCast::Box> receivers;
        float near, far;
    } cases[] = {
        {"over nothing", {0, 3, 0}, {}, 40.0f, 40.0f},
        {"over the floor", {-2, 3, 0}, {floor}, 2.5f, 3.5f},
        {"half over a step", {0, 3, 0}, {floor, step}, 1.5f, 3.5f},
        {"resting on the step", {2, 1.5f, 0}, {floor, step}, 0.05f, 1.0f},
        {"inside scenery around it", {-2, 3, 0}, {floor, {{-9, -1, -9}, {9, 12, 9}}}, 2.5f, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float near = 0.0f, far = 0.0f;
        BoxCast::ShadowSpan(glm::translate(glm::mat4(1.0f), c.at), down, c.receivers, 40.0f, near,
                            far);
        EXPECT_NEAR(near, c.near, 1e-4f);
        EXPECT_NEAR(far, c.far, 1e-4f);
    }
}

}  // namespace
}  // namespace engine
