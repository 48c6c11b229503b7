// Shadow volumes of boxes: closed and outward, reaching the first receiver, and what they enclose.
#include "platform/render/ShadowVolumes.h"

#include <gtest/gtest.h>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>

namespace engine {
namespace {

// Signed volume of a triangle mesh (positive when the faces look outwards).
float SignedVolume(const std::vector<glm::vec3>& t) {
    float v = 0.0f;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        v += glm::dot(t[i], glm::cross(t[i + 1], t[i + 2])) / 6.0f;
    return v;
}

// The mesh is closed when every edge is walked once each way.
bool Closed(const std::vector<glm::vec3>& t) {
    auto key = [](glm::vec3 p) {
        return std::tuple(std::lround(p.x * 1000), std::lround(p.y * 1000),
                          std::lround(p.z * 1000));
    };
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{key(t[i + k]), key(t[i + (k + 1) % 3])}];
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return true;
}

TEST(ShadowVolumesTest, VolumeIsTheBoxSweptAlongTheLightClosedAndOutward) {
    const glm::vec3 lights[] = {glm::normalize(glm::vec3(0.0f, -1.0f, 0.0f)),
                                glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)),
                                glm::normalize(glm::vec3(-0.7f, -0.4f, 0.2f))};
    const glm::mat4 worlds[] = {
        glm::mat4(1.0f),
        glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 1.0f, -2.0f)), 0.6f,
                               glm::vec3(0.0f, 1.0f, 0.0f)),
                   glm::vec3(2.0f, 1.0f, 0.5f)),
    };
    for (const glm::mat4& world : worlds)
        for (const glm::vec3& light : lights) {
            std::vector<glm::vec3> t;
            ShadowVolumes::Append(world, light, 4.0f, t);
            ASSERT_EQ(t.size() % 3, 0u);
            EXPECT_TRUE(Closed(t));
            // A box swept along a segment: its own volume plus, for each axis, the face area
            // times how far the sweep crosses that axis. The box is a hair smaller than the unit.
            glm::vec3 size, axis[3];
            for (int a = 0; a < 3; ++a) {
                const float scale = glm::length(glm::vec3(world[a]));
                axis[a] = glm::vec3(world[a]) / scale;
                size[a] = scale - 0.02f;
            }
            const glm::vec3 d = light * 4.0f;
            const float expected = size.x * size.y * size.z +
                                   std::abs(glm::dot(d, axis[0])) * size.y * size.z +
                                   std::abs(glm::dot(d, axis[1])) * size.x * size.z +
                                   std::abs(glm::dot(d, axis[2])) * size.x * size.y;
            EXPECT_NEAR(SignedVolume(t), expected, expected * 1e-3f);
        }
}

TEST(ShadowVolumesTest, ReachStopsAtTheFirstReceiverBelow) {
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const glm::mat4 cube = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 3.0f, 0.0f));
    const std::vector<ShadowVolumes::Box> floor = {{{-5.0f, -1.0f, -5.0f}, {5.0f, 0.0f, 5.0f}}};
    EXPECT_EQ(ShadowVolumes::Reach(cube, down, {}, 50.0f), 50.0f);
    // Falling a cube's height onto the floor's top is enough, and much less than the farthest.
    const float reach = ShadowVolumes::Reach(cube, down, floor, 50.0f);
    EXPECT_TRUE(ShadowVolumes::Encloses(cube, down, reach, {0.0f, 0.0f, 0.0f}));
    EXPECT_LT(reach, 5.0f);
    // On a column it rests on, the volume ends in the column: the column shades the floor.
    const std::vector<ShadowVolumes::Box> stack = {floor[0],
                                                   {{-0.5f, 0.0f, -0.5f}, {0.5f, 2.5f, 0.5f}}};
    EXPECT_LE(ShadowVolumes::Reach(cube, down, stack, 50.0f), 1.5f);
    // Nothing beside the column the cube shades is inside.
    EXPECT_FALSE(ShadowVolumes::Encloses(cube, down, reach, {0.8f, 0.0f, 0.0f}));
    EXPECT_FALSE(ShadowVolumes::Encloses(cube, down, reach, {0.0f, 4.0f, 0.0f}));
}

// A ray stops at the near side of the first box in its way; boxes behind it or beside it, and
// a way free of boxes, leave it at the limit.
TEST(ShadowVolumesTest, RayStopsAtTheNearestBoxAhead) {
    const std::vector<ShadowVolumes::Box> boxes = {{{-1, -1, 4}, {1, 1, 6}},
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
        EXPECT_FLOAT_EQ(ShadowVolumes::RayDistance(c.origin, c.direction, boxes, 20.0f), c.want)
            << c.origin.x << "," << c.origin.y << "," << c.origin.z;
}

}  // namespace
}  // namespace engine
