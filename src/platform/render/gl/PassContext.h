#pragma once
// What every pass of a frame shares: the device's resources, the frame's plan and preset, where
// this frame's 3D pass is drawn, and the counters of the frame being drawn.

#include <epoxy/gl.h>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderPreset.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GLTargets.h"

namespace engine::gl {

class Backend;
class Programs;
class Meshes;
class Textures;

struct PassContext {
    const Backend& backend;
    Programs& programs;
    Meshes& meshes;
    Textures& textures;
    Targets& targets;
    FramePlanner& plan;

    RenderPreset preset;
    DeviceClass device = DeviceClass::Gpu;
    int quality = 2;
    int samples = 1;  // of the 3D pass (1: not multisampled)
    long frame = 0;   // frames begun
    int width = 1;    // of the finished frame
    int height = 1;
    RenderStats counting;

    // This frame's 3D pass: into the scene target (multisampled or scaled) or straight into the
    // frame, and its size.
    bool separateScene = false;
    int drawWidth = 1, drawHeight = 1;
    // The static shadow map holds the layer's casters and is read this frame.
    bool staticMapInUse = false;

    GLuint sceneFbo() const { return separateScene ? targets.scene.fbo : targets.output(); }
    void Count(int indexCount, int instances) {
        ++counting.drawCalls;
        counting.triangles += indexCount / 3 * instances;
        counting.instances += instances;
    }
};

}  // namespace engine::gl
