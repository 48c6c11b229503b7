// What a frame draws, told apart from how: how the main camera starts from the static layer as
// the camera moves, and which instances the layer already holds.
#include "platform/render/FramePlan.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

const glm::ivec2 kLayer{240, 320};

RenderFrame Yard(const glm::mat4& view) {
    RenderFrame f;
    RenderCamera c;
    c.view = view;
    f.cameras.push_back(c);
    for (int i = 0; i < 3; ++i) {
        MeshInstance m;
        m.world = glm::translate(glm::mat4(1.0f), glm::vec3(float(i) * 2.0f, 0.0f, 5.0f));
        m.isStatic = true;
        f.meshes.push_back(m);
    }
    return f;
}

glm::mat4 Eye(const glm::vec3& at, float yawDegrees = 0.0f) {
    return glm::inverse(glm::translate(glm::mat4(1.0f), at) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
}

// From a layer built at rest, each move of the camera on the next frame.
TEST(FramePlanTest, TheLayerFollowsHowTheCameraMoves) {
    const RenderPreset preset = RenderPreset::For(DeviceClass::Software, 2);
    struct Case {
        const char* what;
        glm::mat4 next;
        LayerUse want;
    } cases[] = {
        {"still", Eye({0, 2, -8}), LayerUse::Copy},
        {"a shake", Eye({0.08f, 1.95f, -7.94f}), LayerUse::Shift},
        {"a glide up", Eye({0, 2.3f, -8}), LayerUse::Warp},
        {"a quarter turn", Eye({0, 2, -8}, 30.0f), LayerUse::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePlanner plan;
        long frame = 1;
        plan.Plan(Yard(Eye({0, 2, -8})), preset, kLayer, 0, frame++);
        ASSERT_EQ(plan.layerUse(), LayerUse::Build);
        plan.Plan(Yard(c.next), preset, kLayer, 0, frame++);
        EXPECT_EQ(plan.layerUse(), c.want);
        // The layer holds the still instances except when everything is drawn.
        EXPECT_EQ(plan.inLayer(0), c.want != LayerUse::Full);
        EXPECT_TRUE(plan.inStaticMap(0));
    }
}

// A still instance that arrives is drawn into the layer where it stands; one that changes
// makes the layer no longer stand for the frame, and it is built again once the camera rests.
TEST(FramePlanTest, NewStillThingsJoinTheLayerAndChangedOnesRebuildIt) {
    const RenderPreset preset = RenderPreset::For(DeviceClass::Software, 2);
    FramePlanner plan;
    RenderFrame f = Yard(Eye({0, 2, -8}));
    plan.Plan(f, preset, kLayer, 0, 1);
    MeshInstance late;
    late.world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 5.0f));
    late.isStatic = true;
    f.meshes.push_back(late);
    plan.Plan(f, preset, kLayer, 0, 2);
    EXPECT_EQ(plan.layerUse(), LayerUse::Copy);
    ASSERT_TRUE(plan.appends());
    EXPECT_EQ(plan.appended(), std::vector<size_t>{3});
    EXPECT_TRUE(plan.inLayer(3));
    EXPECT_FALSE(plan.inStaticMap(3)) << "the static map was drawn without it";
    f.meshes[1].material.baseColor = {1.0f, 0.0f, 0.0f, 1.0f};
    plan.Plan(f, preset, kLayer, 0, 3);
    EXPECT_EQ(plan.layerUse(), LayerUse::Build);
    EXPECT_TRUE(plan.inStaticMap(3));
}

}  // namespace
}  // namespace engine
