// What each quality preset draws on each kind of device.
#include "platform/render/RenderPreset.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderPresetTest, SoftwareRasterizerIsToldApartByItsRendererName) {
    EXPECT_EQ(DeviceClassOf("llvmpipe (LLVM 15.0.6, 256 bits)"), DeviceClass::Software);
    EXPECT_EQ(DeviceClassOf("softpipe"), DeviceClass::Software);
    EXPECT_EQ(DeviceClassOf("Google SwiftShader"), DeviceClass::Software);
    EXPECT_EQ(DeviceClassOf("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), DeviceClass::Gpu);
    EXPECT_EQ(DeviceClassOf(""), DeviceClass::Gpu);
}

// The contents a software rasterizer gets: always full size and the static layer; shadows and
// rounded edges by preset. Changing a row here changes what players on such machines see.
TEST(RenderPresetTest, SoftwareRasterizerPresets) {
    struct Row {
        int quality;
        int shadowSize, shadowTaps;
        bool movingShadows, bevel, stillWater;
        float motionScale;
    };
    const Row rows[] = {
        {0, 0, 1, false, false, true, 0.5f},
        {1, 1024, 4, false, true, false, 0.5f},
        {2, 1024, 4, true, true, false, 0.6f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.quality);
        const RenderPreset p = RenderPreset::For(DeviceClass::Software, r.quality);
        EXPECT_EQ(p.resolutionScale, 1.0f);
        EXPECT_EQ(p.samples, 1);
        EXPECT_TRUE(p.staticLayer);
        EXPECT_TRUE(p.reprojectLayer);
        EXPECT_TRUE(p.vertexLitSurfaces);
        EXPECT_EQ(p.shadowSize, r.shadowSize);
        EXPECT_EQ(p.shadowTaps, r.shadowTaps);
        EXPECT_EQ(p.movingShadows, r.movingShadows);
        EXPECT_EQ(p.bevel, r.bevel);
        EXPECT_EQ(p.stillWater, r.stillWater);
        EXPECT_EQ(p.motionScale, r.motionScale);
    }
}

TEST(RenderPresetTest, GraphicsCardPresetsDrawEverythingEveryFrame) {
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        const RenderPreset p = RenderPreset::For(DeviceClass::Gpu, quality);
        EXPECT_FALSE(p.staticLayer);
        EXPECT_FALSE(p.vertexLitSurfaces);
        EXPECT_FALSE(p.stillWater);
        EXPECT_TRUE(p.bevel);
    }
    EXPECT_EQ(RenderPreset::For(DeviceClass::Gpu, 0).resolutionScale, 0.75f);
    EXPECT_EQ(RenderPreset::For(DeviceClass::Gpu, 0).shadowSize, 0);
    EXPECT_EQ(RenderPreset::For(DeviceClass::Gpu, 2).samples, 4);
    EXPECT_EQ(RenderPreset::For(DeviceClass::Gpu, 2).shadowTaps, 4);
    // Out of range is clamped, as the stored quality is.
    EXPECT_EQ(RenderPreset::For(DeviceClass::Gpu, 7).samples, 4);
    EXPECT_EQ(RenderPreset::For(DeviceClass::Software, -1).shadowSize, 0);
}

}  // namespace
}  // namespace engine
