// Offscreen GL frame cost of a play-sized frame: a 6 x 15 x 6 well with holes (about 400 cubes),
// its floor, landing marks, a falling piece and a HUD whose clock counts down, at 540 x 960, for
// every quality preset of both kinds of device. The well and the floor stand still (a software
// rasterizer's static layer takes them); the piece falls a little every frame. Reports the
// median frame in milliseconds and the processor time per frame of all threads (the software
// rasterizer's included), which says more than the wall time when other work shares the
// machine. The per-pass benchmark times each render pass (finishing each before the next, so its
// frames are slower than the plain ones). With `see_through` the piece, the landing marks, their
// drop lines and an outline of the landing place inside the stack show through what hides them.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Gui.h"
#include "platform/engine/Random.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace {

using namespace engine;

struct Gl {
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

// One context at a time, for the device class asked for.
Gl& Context(DeviceClass device) {
    static Gl gl;
    static std::optional<DeviceClass> made;
    if (made != device) {
        gl.renderer.reset();
        gl.display.reset();
        made = device;
        DisplayConfig config;
        config.width = 540;
        config.height = 960;
        config.offscreen = true;
        config.deviceClass = device;
        gl.display = Display::Create(config, &gl.error);
        if (gl.display)
            gl.renderer = CreateGLRenderer(*gl.display, &gl.error);
    }
    return gl;
}

RenderFrame WellFrame(bool seeThrough) {
    RenderFrame f;
    f.time = 10.0f;
    RenderCamera c;
    glm::vec3 eye(2.5f, 22.0f, -12.0f);
    glm::quat rot = glm::quat(glm::radians(glm::vec3(40.0f, 0.0f, 0.0f)));
    c.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
             glm::inverse(glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rot));
    f.cameras.push_back(c);
    const glm::vec4 palette[] = {{0.95f, 0.3f, 0.3f, 1},
                                 {0.3f, 0.8f, 0.35f, 1},
                                 {0.3f, 0.5f, 0.95f, 1},
                                 {0.95f, 0.8f, 0.2f, 1},
                                 {0.7f, 0.4f, 0.9f, 1}};
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z) {
            MeshInstance tile;
            tile.mesh = kMeshTile;
            tile.world = glm::translate(glm::mat4(1.0f), glm::vec3(x, -0.5f, z)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0));
            tile.castsShadows = false;
            tile.isStatic = true;
            f.meshes.push_back(tile);
            SpriteInstance mark;
            mark.world = glm::translate(glm::mat4(1.0f), glm::vec3(x, 12.5f, z)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
            mark.color = {0.1f, 0.1f, 0.2f, 0.35f};
            mark.shape = SpriteShape::RoundRect;
            mark.showsThrough = seeThrough;
            f.sprites.push_back(mark);
            for (int y = 0; y < 13; ++y)
                if (next() % 5 != 0) {
                    MeshInstance m;
                    m.world = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
                    m.material.baseColor = palette[next() % 5];
                    m.isStatic = true;
                    f.meshes.push_back(m);
                }
        }
    // The falling piece: four cubes above the stack.
    for (int k = 0; k < 4; ++k) {
        MeshInstance m;
        m.world = glm::translate(glm::mat4(1.0f), glm::vec3(2 + k % 2, 15 + k / 2, 3));
        m.material.baseColor = palette[k % 5];
        m.showsThrough = seeThrough;
        f.meshes.push_back(m);
    }
    if (seeThrough) {
        // Where it lands, deep in the stack: the edges of two by two cells, a cell at a time, and
        // a drop line up from each of its columns.
        LineStrip outline;
        outline.segments = true;
        outline.showsThrough = true;
        outline.width = 0.05f;
        const glm::vec3 lo(1.5f, 7.5f, 2.5f), size(2, 2, 1);
        for (int axis = 0; axis < 3; ++axis)
            for (int corner = 0; corner < 4; ++corner) {
                glm::vec3 from = lo;
                from[(axis + 1) % 3] += (corner & 1) ? size[(axis + 1) % 3] : 0.0f;
                from[(axis + 2) % 3] += (corner & 2) ? size[(axis + 2) % 3] : 0.0f;
                for (int k = 0; k < static_cast<int>(size[axis]); ++k) {
                    glm::vec3 a = from, b = from;
                    a[axis] += static_cast<float>(k);
                    b[axis] += static_cast<float>(k + 1);
                    outline.points.push_back(a);
                    outline.points.push_back(b);
                }
            }
        f.lines.push_back(outline);
        for (int k = 0; k < 2; ++k) {
            LineStrip drop;
            drop.points = {{2.0f + k, 9.5f, 3.0f}, {2.0f + k, 14.5f, 3.0f}};
            drop.width = 0.06f;
            drop.showsThrough = true;
            f.lines.push_back(drop);
        }
    }
    return f;
}

// The clock shows `seconds` left.
void Hud(int seconds) {
    Gui::DrawRect({20, 20, 500, 110}, {0.08f, 0.11f, 0.19f, 0.78f}, 18.0f);
    Gui::DrawText({20, 20, 500, 110}, "12 345", 72.0f, {0.4f, 0.9f, 1.0f, 1.0f}, TextAlign::Center,
                  true);
    Gui::DrawText({20, 140, 240, 40}, "1 234", 40.0f, {1.0f, 0.8f, 0.2f, 1.0f}, TextAlign::Left,
                  true);
    const std::string clock = "0" + std::to_string(seconds / 60) + ":" +
                              (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
    Gui::DrawText({280, 140, 240, 40}, clock, 40.0f, {1.0f, 1.0f, 1.0f, 1.0f}, TextAlign::Right,
                  true);
    for (int i = 0; i < 5; ++i)
        Gui::DrawRect({20.0f + 100.0f * float(i), 840, 90, 90}, {0.08f, 0.11f, 0.19f, 0.78f},
                      14.0f);
}

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Args: device (0 graphics card, 1 software rasterizer), quality.
void RenderWellFrames(benchmark::State& state, bool timePasses, bool seeThrough) {
    const DeviceClass device = state.range(0) == 0 ? DeviceClass::Gpu : DeviceClass::Software;
    Gl& gl = Context(device);
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL context: " + gl.error).c_str());
        return;
    }
    Renderer& r = *gl.renderer;
    r.SetQuality(static_cast<int>(state.range(1)));
    RenderFrame frame = WellFrame(seeThrough);
    const size_t piece = frame.meshes.size() - 4;
    std::vector<double> ms;
    long copies = 0;
    int step = 0;
    auto drawOne = [&] {
        // The piece falls a tenth of a cube each frame, and starts again at the top.
        const float fall = 0.1f * static_cast<float>(step++ % 20);
        for (size_t k = 0; k < 4; ++k)
            frame.meshes[piece + k].world[3].y = 15.0f + static_cast<float>(k / 2) - fall;
        r.BeginFrame();
        r.Draw(frame);
        Gui::BeginFrame();
        Hud(135 - step / 60);
        r.BeginOverlay();
        r.EndOverlay();
        r.Present();
        r.Finish();
        copies += r.Stats().layerCopies;
    };
    for (int i = 0; i < 3; ++i)
        drawOne();  // warm-up: uploads, shader variants, the static layer
    copies = 0;
    r.SetPassTiming(timePasses);
    double passMs[static_cast<int>(RenderPass::Count)] = {};
    const double cpuStart = CpuMs();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        drawOne();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        for (int p = 0; p < static_cast<int>(RenderPass::Count); ++p)
            passMs[p] += r.Stats().passMs[p];
    }
    r.SetPassTiming(false);
    if (!ms.empty()) {
        state.counters["cpu_ms"] = (CpuMs() - cpuStart) / static_cast<double>(ms.size());
        state.counters["layer_copies"] =
            static_cast<double>(copies) / static_cast<double>(ms.size());
        if (timePasses)
            for (int p = 0; p < static_cast<int>(RenderPass::Count); ++p)
                state.counters[std::string(RenderPassName(static_cast<RenderPass>(p))) + "_ms"] =
                    passMs[p] / static_cast<double>(ms.size());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["cubes"] = static_cast<double>(frame.meshes.size() - 36);
    state.counters["draw_calls"] = r.Stats().drawCalls;
    Gui::BeginFrame();
}
void BM_RenderWellFrame(benchmark::State& state) {
    RenderWellFrames(state, false, state.range(2) != 0);
}
void BM_RenderWellFramePasses(benchmark::State& state) {
    RenderWellFrames(state, true, false);
}
BENCHMARK(BM_RenderWellFrame)
    ->ArgNames({"software", "quality", "see_through"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_RenderWellFramePasses)
    ->ArgNames({"software", "quality"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
