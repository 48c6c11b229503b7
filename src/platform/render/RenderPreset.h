#pragma once
// What each graphics quality preset (0 low, 1 normal, 2 high) draws, by the kind of device that
// draws it. A software rasterizer pays for every pixel and every branch of a shader on the CPU,
// so its presets are cheaper than a graphics card's, the way phone games tier their presets by
// GPU class: the same three choices, each fitted to what the device can afford.

#include <string_view>

namespace engine {

enum class DeviceClass { Gpu, Software };

// The device class of an OpenGL renderer string (GL_RENDERER): Mesa's llvmpipe and softpipe and
// SwiftShader rasterize on the CPU; anything else is taken for a graphics card.
DeviceClass DeviceClassOf(std::string_view glRenderer);
const char* DeviceClassName(DeviceClass device);

struct RenderPreset {
    // The 3D scene is drawn at this fraction of the window's size and scaled up (the overlay is
    // always drawn at full size).
    float resolutionScale = 1.0f;
    // Multisampling of the 3D scene (1: none); limited by what the device offers.
    int samples = 1;
    // Side of the shadow map in texels (0: no shadows), and depth comparisons per pixel: 1 is
    // one filtered tap (a 2 x 2 blend), 4 a wider, softer edge.
    int shadowSize = 0;
    int shadowTaps = 1;
    // With the static layer: the boxes that move (the falling piece) cast their shadows on what
    // the layer shows, found per pixel from the layer's depth; off: what moves casts none.
    bool movingShadows = false;
    // Rounded cube edges from the shader.
    bool bevel = true;
    // Free-form meshes drawn every frame (water) are lit per vertex, not per pixel.
    bool vertexLitSurfaces = false;
    // Water keeps the shape it was built with instead of rippling (then it is drawn once, with
    // what stands still).
    bool stillWater = false;
    // What does not move is drawn once into a cached colour and depth layer, and each frame
    // draws only what moves over a copy of it.
    bool staticLayer = false;
    // While the camera glides or shakes a little, the cached layer is shifted or warped by its
    // depth to the new view instead of drawing the whole scene again.
    bool reprojectLayer = false;
    // Resolution scale of frames that draw everything while the camera turns (the layer cannot
    // follow a turn); the still picture after the turn is drawn at `resolutionScale`.
    float motionScale = 1.0f;

    static RenderPreset For(DeviceClass device, int quality);
};

}  // namespace engine
