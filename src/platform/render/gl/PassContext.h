#pragma once
// What every pass of a frame shares: the device's resources, the frame's plan and preset, where
// this frame's 3D pass is drawn, and the counters of the frame being drawn.

#include <ctime>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderPreset.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GLBackend.h"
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

    // With passes timed, the time since the last call is charged to the pass that ran, and
    // `pass` runs next; Stop charges it and stops the clock (what the game does between the
    // renderer's calls is no pass's).
    bool timing = false;
    RenderPass timed = RenderPass::Plan;
    double timedSince = 0.0;
    void Time(RenderPass pass);
    void Stop() {
        Time(timed);
        timedSince = 0.0;
    }

    GLuint sceneFbo() const { return separateScene ? targets.scene.fbo : targets.output(); }
    void Count(int indexCount, int instances) {
        ++counting.drawCalls;
        counting.triangles += indexCount / 3 * instances;
        counting.instances += instances;
    }
    // Draws `instances` copies of `indexCount` indices of the bound mesh from index `firstIndex`,
    // and counts the call.
    void DrawInstanced(int indexCount, int instances, int firstIndex = 0) {
        glDrawElementsInstanced(
            GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(firstIndex) * sizeof(uint32_t)), instances);
        Count(indexCount, instances);
    }
};

inline void PassContext::Time(RenderPass pass) {
    if (!timing)
        return;
    glFinish();
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    const double now = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    if (timedSince > 0.0)
        counting.passMs[static_cast<int>(timed)] += static_cast<float>(now - timedSince);
    timed = pass;
    timedSince = now;
}

}  // namespace engine::gl
