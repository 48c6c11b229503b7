#include "platform/render/RenderPreset.h"

#include <algorithm>

namespace engine {

DeviceClass DeviceClassOf(std::string_view glRenderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (glRenderer.find(software) != std::string_view::npos)
            return DeviceClass::Software;
    return DeviceClass::Gpu;
}

const char* DeviceClassName(DeviceClass device) {
    return device == DeviceClass::Software ? "software rasterizer" : "graphics card";
}

RenderPreset RenderPreset::For(DeviceClass device, int quality) {
    quality = std::clamp(quality, 0, 2);
    RenderPreset p;
    if (device == DeviceClass::Gpu) {
        switch (quality) {
            case 0:  // a smaller picture, no shadows
                p.resolutionScale = 0.75f;
                break;
            case 1:  // one-tap shadows
                p.shadowSize = 1024;
                break;
            default:  // anti-aliased, soft shadows
                p.samples = 4;
                p.shadowSize = 2048;
                p.shadowTaps = 4;
                break;
        }
        return p;
    }
    // A software rasterizer draws at full size (scaling a picture up costs it about as much as
    // drawing it) and draws only what moves each frame.
    p.staticLayer = true;
    p.reprojectLayer = true;
    p.vertexLitSurfaces = true;
    switch (quality) {
        case 0:  // no shadows, no rounded edges, still water
            p.bevel = false;
            p.stillWater = true;
            p.motionScale = 0.5f;
            break;
        case 1:  // soft shadows of what stands still; what moves casts none
            p.shadowSize = 1024;
            p.shadowTaps = 4;
            p.motionScale = 0.5f;
            break;
        default:  // and the falling piece's shadow too
            p.shadowSize = 1024;
            p.shadowTaps = 4;
            p.movingShadows = true;
            p.motionScale = 0.6f;
            break;
    }
    return p;
}

}  // namespace engine
