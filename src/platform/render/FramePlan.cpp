#include "platform/render/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

#include "platform/render/LookHash.h"

namespace engine {
namespace {

// Camera moves the layer follows by warping; larger ones draw the scene again. Within the
// "same" limits the layer is copied as it is (well under a tenth of a pixel at the game's
// distances).
constexpr float kSameMove = 1e-3f, kSameAngle = 2e-4f;
constexpr float kWarpMove = 0.6f, kWarpAngle = 0.05f;
// While the camera keeps moving, the layer is redrawn at the current view at most this often.
constexpr long kMovingRebuildFrames = 12;
// Casters drawn into the layer since it was built, beyond which it is built afresh.
constexpr int kAppendedCastersMax = 48;
// Static instances at least this opaque go into the layer, drawn opaque there (nearly opaque
// glass shows its own colour and hides what stands behind it); fainter ones are blended over
// each frame.
constexpr float kLayerAlpha = 0.75f;

bool FullViewport(const RenderCamera& c) {
    return c.viewport.x <= 0.0f && c.viewport.y <= 0.0f && c.viewport.z >= 1.0f &&
           c.viewport.w >= 1.0f;
}

}  // namespace

bool Visible(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool IsDissolving(const RenderMaterial& m) {
    return m.playingForward > 0.0f;
}

float DissolveProgress(const RenderMaterial& m, float time) {
    if (m.playingForward <= 0.0f)
        return 0.0f;
    return std::clamp((time - m.appearFxTime - 0.3f) / 3.2f, 0.0f, 1.0f);
}

float Alpha(const RenderMaterial& m) {
    return std::clamp(m.baseColor.a * m.alpha, 0.0f, 1.0f);
}

BoxCast::Box WorldBox(const MeshBounds& bounds, const glm::mat4& world) {
    const glm::vec3 c(world * glm::vec4(bounds.centre, 1.0f));
    const glm::vec3 e = (bounds.hi - bounds.lo) * 0.5f;
    const glm::vec3 h = glm::abs(glm::vec3(world[0])) * e.x + glm::abs(glm::vec3(world[1])) * e.y +
                        glm::abs(glm::vec3(world[2])) * e.z;
    return {c - h, c + h};
}

void ViewDelta(const glm::mat4& a, const glm::mat4& b, float& move, float& angle) {
    const glm::mat4 ia = glm::inverse(a), ib = glm::inverse(b);
    move = glm::length(glm::vec3(ia[3]) - glm::vec3(ib[3]));
    // Two rotations an angle t apart differ by 2 sqrt(2) sin(t / 2) (Frobenius norm): exact for
    // the tiniest turns too, where the trace's cosine rounds to 1.
    float d = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const glm::vec3 e = glm::vec3(a[c]) - glm::vec3(b[c]);
        d += glm::dot(e, e);
    }
    angle = 2.0f * std::asin(std::min(1.0f, std::sqrt(d) / (2.0f * std::sqrt(2.0f))));
}

bool ViewsWithin(const glm::mat4& a, const glm::mat4& b, float maxMove, float maxAngle) {
    float move = 0.0f, angle = 0.0f;
    ViewDelta(a, b, move, angle);
    return move <= maxMove && angle <= maxAngle;
}

bool FramePlanner::Casts(const RenderFrame& frame, const MeshInstance& m) const {
    // Only what the main camera's layers hold casts: the next-piece preview far off to the side
    // would otherwise stretch the maps over half the world.
    return m.castsShadows && Visible(shadowMask_, m.layer) && Alpha(m.material) >= 0.5f &&
           DissolveProgress(m.material, frame.time) <= 0.5f;
}

void FramePlanner::Plan(const RenderFrame& frame, const RenderPreset& preset, glm::ivec2 layerSize,
                        uint64_t setting, long frameNumber) {
    cameraOrder_.resize(frame.cameras.size());
    std::iota(cameraOrder_.begin(), cameraOrder_.end(), size_t{0});
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(), [&](size_t a, size_t b) {
        return frame.cameras[a].order < frame.cameras[b].order;
    });
    main_ = -1;
    if (layerSize.x > 0 && !cameraOrder_.empty()) {
        const RenderCamera& first = frame.cameras[cameraOrder_[0]];
        if (FullViewport(first) && (first.clear == RenderCamera::Clear::Sky ||
                                    first.clear == RenderCamera::Clear::SolidColor))
            main_ = static_cast<long>(cameraOrder_[0]);
    }
    shadowMask_ = cameraOrder_.empty() ? ~0u : frame.cameras[cameraOrder_[0]].layerMask;
    const RenderCamera* main = main_ >= 0 ? &frame.cameras[static_cast<size_t>(main_)] : nullptr;
    Classify(frame, main ? main->layerMask : 0u);
    if (main) {
        frameKey_ = LayerKey(frame, *main, layerSize, setting);
        use_ = PlanLayer(frame, *main, preset, frameNumber);
    } else {
        use_ = LayerUse::None;
    }
    // Cleared by whatever draws over the layer where it cannot be bounded.
    drawnKnown_ = true;
    drawn_.Clear();
}

void FramePlanner::Classify(const RenderFrame& frame, unsigned mainMask) {
    const size_t n = frame.meshes.size();
    static_.clear();
    frameLooks_.clear();
    looks_.assign(n, 0);
    inLayer_.assign(n, 0);
    inStaticMap_.assign(n, 0);
    if (mainMask == 0u)
        return;
    for (size_t i = 0; i < n; ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!(m.isStatic || m.reshapesInPlace) || m.showsThrough || IsDissolving(m.material) ||
            Alpha(m.material) < kLayerAlpha || !Visible(mainMask, m.layer) ||
            !MeshLibrary::Get(m.mesh))
            continue;
        static_.push_back(i);
        // What reshapes in place is known by where it stands: a new shape does not make it
        // another instance (the layer redraws it now and then).
        const uint64_t known = m.isStatic ? m.look : m.placeLook;
        looks_[i] = known ? known : LookOf(m, m.isStatic);
        frameLooks_.push_back(looks_[i]);
    }
    std::sort(frameLooks_.begin(), frameLooks_.end());
}

uint64_t FramePlanner::LayerKey(const RenderFrame& frame, const RenderCamera& camera,
                                glm::ivec2 layerSize, uint64_t setting) const {
    LookHash h;
    h.Vec(&frame.skyTop[0], 3);
    h.Vec(&frame.skyHorizon[0], 3);
    h.Word(frame.fog ? 1 : 0);
    h.Vec(&frame.fogColor[0], 3);
    h.Float(frame.fogStart);
    h.Float(frame.fogEnd);
    const DirectionalLight& l = frame.light;
    h.Vec(&l.direction[0], 3);
    h.Vec(&l.color[0], 3);
    h.Float(l.intensity);
    h.Vec(&l.ambient[0], 3);
    h.Word(l.shadows ? 1 : 0);
    if (l.shadowCentre) {
        h.Vec(&(*l.shadowCentre)[0], 3);
        h.Float(l.shadowRadius);
    }
    h.Float(camera.fieldOfView);
    h.Float(camera.nearClip);
    h.Float(camera.farClip);
    h.Word(camera.orthographic ? 1 : 0);
    h.Float(camera.orthographicSize);
    h.Vec(&camera.lensShift[0], 2);
    if (camera.projection)
        h.Vec(&(*camera.projection)[0][0], 16);
    h.Word(static_cast<uint64_t>(camera.clear));
    h.Vec(&camera.clearColor[0], 4);
    h.Word(camera.layerMask);
    h.Word(static_cast<uint64_t>(layerSize.x) << 32 | static_cast<uint64_t>(layerSize.y));
    h.Word(setting);
    return h.h;
}

LayerUse FramePlanner::PlanLayer(const RenderFrame& frame, const RenderCamera& camera,
                                 const RenderPreset& preset, long frameNumber) {
    const glm::mat4& view = camera.view;
    // Usually the static instances are exactly those in the layer: then nothing is searched.
    const bool same = layerValid_ && frameLooks_ == layerLooks_;
    layerUsable_ = layerValid_ && frameKey_ == layerKey_ &&
                   (same || std::includes(frameLooks_.begin(), frameLooks_.end(),
                                          layerLooks_.begin(), layerLooks_.end()));
    // A first frame counts as still: nothing says the camera moves.
    const bool still = !haveLastView_ || ViewsWithin(lastView_, view, kSameMove, kSameAngle);
    const bool slow = haveLastView_ && ViewsWithin(lastView_, view, kWarpMove, kWarpAngle);
    // Static instances that are not in the layer yet.
    extras_.clear();
    if (layerUsable_ && !same)
        for (size_t i : static_)
            if (!std::binary_search(layerLooks_.begin(), layerLooks_.end(), looks_[i]))
                extras_.push_back(i);
    // Many casters added since the layer was built cast their shadows the costly way (volumes,
    // the moving map): then it is built afresh once the camera rests.
    const bool stale = appendedCasters_ > kAppendedCastersMax;
    // A shake moves the eye every which way; a glide only up or down, and smoothly, which a
    // warp follows without the parallax a shifted copy would show. A shake (with or without a
    // glide under it) is followed by shifting the whole layer, a plain copy: exact where the
    // player looks (the centre), a few pixels off nearer and further away for a moment.
    const glm::vec3 eyeStep =
        haveLastView_ ? glm::vec3(glm::inverse(view)[3]) - glm::vec3(glm::inverse(lastView_)[3])
                      : glm::vec3(0.0f);
    const bool jitter = std::abs(eyeStep.x) + std::abs(eyeStep.z) > 1e-5f;
    LayerUse use = LayerUse::Full;
    if (layerUsable_ && ViewsWithin(layerView_, view, kSameMove, kSameAngle)) {
        use = stale && still ? LayerUse::Build : LayerUse::Copy;
    } else if (layerUsable_ && preset.reprojectLayer &&
               ViewsWithin(layerView_, view, kWarpMove, kWarpAngle)) {
        use = still ? LayerUse::Build : jitter ? LayerUse::Shift : LayerUse::Warp;
    } else if (still || (preset.reprojectLayer && slow &&
                         frameNumber - layerBuiltFrame_ >= kMovingRebuildFrames)) {
        use = LayerUse::Build;
    }
    cameraMoving_ = !still;
    lastView_ = view;
    haveLastView_ = true;
    if (use == LayerUse::Build) {
        layerLooks_ = frameLooks_;
        appendedLooks_.clear();
        appendedCasters_ = 0;
        extras_.clear();
        layerUsable_ = true;
        layerView_ = view;
        layerKey_ = frameKey_;
        layerValid_ = true;
        layerBuiltFrame_ = frameNumber;
    }
    // New static instances are drawn into the layer where it stands (copied as it is this
    // frame), their shadows on what it holds baked in there; the static map gets them when the
    // layer is built again.
    appendExtras_ = use == LayerUse::Copy && !extras_.empty();
    if (appendExtras_)
        for (size_t i : extras_) {
            layerLooks_.insert(std::upper_bound(layerLooks_.begin(), layerLooks_.end(), looks_[i]),
                               looks_[i]);
            appendedLooks_.insert(
                std::upper_bound(appendedLooks_.begin(), appendedLooks_.end(), looks_[i]),
                looks_[i]);
            if (Casts(frame, frame.meshes[i]))
                ++appendedCasters_;
        }
    // Which instances the layer holds, and whose shadows the static map holds: all of them
    // but those appended since the build (a short list), when they are the layer's own.
    if (layerUsable_) {
        const bool allInLayer = use == LayerUse::Build || (same && !appendExtras_);
        const char drawnFromLayer = use != LayerUse::Full ? 1 : 0;
        for (size_t i : static_) {
            const bool inLayer =
                allInLayer || appendExtras_ ||
                std::binary_search(layerLooks_.begin(), layerLooks_.end(), looks_[i]);
            inLayer_[i] = inLayer ? drawnFromLayer : 0;
            inStaticMap_[i] = inLayer && !std::binary_search(appendedLooks_.begin(),
                                                             appendedLooks_.end(), looks_[i]);
        }
    }
    return use;
}

bool FramePlanner::InView(const MeshInstance& m, const glm::vec4* planes) {
    const MeshBounds* bounds = MeshLibrary::Bounds(m.mesh);
    if (!bounds)
        return false;
    const glm::vec3 c(m.world * glm::vec4(bounds->centre, 1.0f));
    const float scale =
        std::max({glm::length(glm::vec3(m.world[0])), glm::length(glm::vec3(m.world[1])),
                  glm::length(glm::vec3(m.world[2]))});
    const float r = bounds->radius * scale;
    for (int k = 0; k < 6; ++k)
        if (glm::dot(glm::vec3(planes[k]), c) + planes[k].w < -r)
            return false;
    return true;
}

void FramePlanner::PlanCamera(const RenderFrame& frame, size_t index, int drawWidth, int drawHeight,
                              CameraPlan& out) {
    const RenderCamera& camera = frame.cameras[index];
    out.camera = index;
    out.main = static_cast<long>(index) == main_;
    out.use = out.main ? use_ : LayerUse::None;
    out.opaque.clear();
    out.blended.clear();
    const float sw = static_cast<float>(drawWidth), sh = static_cast<float>(drawHeight);
    out.vx = static_cast<int>(std::lround(camera.viewport.x * sw));
    out.vy = static_cast<int>(std::lround(camera.viewport.y * sh));
    out.vw = static_cast<int>(std::lround(std::clamp(camera.viewport.z, 0.0f, 1.0f) * sw));
    out.vh = static_cast<int>(std::lround(std::clamp(camera.viewport.w, 0.0f, 1.0f) * sh));
    if (out.vw <= 0 || out.vh <= 0)
        return;
    out.view = camera.view;
    out.proj = camera.ProjectionFor(static_cast<float>(out.vw) / static_cast<float>(out.vh));
    out.viewProj = out.proj * out.view;
    out.cameraPos = glm::vec3(glm::inverse(out.view)[3]);
    // The game's world is left-handed: its views are mirrored.
    out.mirrored = glm::determinant(glm::mat3(out.view)) < 0.0f;
    const int vx = out.vx, vy = out.vy, vw = out.vw, vh = out.vh;
    if (!out.main && (camera.clear == RenderCamera::Clear::Sky ||
                      camera.clear == RenderCamera::Clear::SolidColor))
        AddDrawn({vx, vy, vx + vw, vy + vh}, drawWidth, drawHeight);
    // The frustum's planes (normalised) from the rows of viewProj.
    const glm::mat4 t = glm::transpose(out.viewProj);
    for (int k = 0; k < 3; ++k) {
        out.planes[2 * k] = t[3] + t[k];
        out.planes[2 * k + 1] = t[3] - t[k];
    }
    for (glm::vec4& p : out.planes)
        p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!Visible(camera.layerMask, m.layer) || !MeshLibrary::Get(m.mesh))
            continue;
        if (out.main && inLayer_[i])
            continue;
        if (!InView(m, out.planes))
            continue;
        const float a = Alpha(m.material);
        if (a >= 0.999f)
            out.opaque.push_back(i);
        else if (a > 0.001f)
            out.blended.push_back(i);
    }
    // Where this camera draws over the layer (everything, when that cannot be told).
    movingScratch_ = out.opaque;
    movingScratch_.insert(movingScratch_.end(), out.blended.begin(), out.blended.end());
    out.drawn = glm::ivec4(0);
    out.bounded = MovingRect(frame, camera, movingScratch_, out.viewProj, vw, vh, out.drawn);
    if (!out.bounded)
        drawnKnown_ = false;
    else
        for (const ScreenBox& b : objectBoxes_)
            AddDrawn({vx + b.x, vy + b.y, vx + b.z, vy + b.w}, drawWidth, drawHeight);
    // A copy needs the layer's depth only under what is drawn over it, unless a camera after
    // this one draws over the frame without clearing the depth first.
    out.depthUnderDrawnOnly = false;
    if (out.use == LayerUse::Copy || out.use == LayerUse::Shift) {
        bool later = true;
        for (const RenderCamera& c : frame.cameras)
            if (&c != &camera && c.clear == RenderCamera::Clear::Nothing)
                later = false;
        out.depthUnderDrawnOnly = later && out.bounded;
    }
}

bool FramePlanner::MovingRect(const RenderFrame& frame, const RenderCamera& camera,
                              const std::vector<size_t>& meshes, const glm::mat4& viewProj, int vw,
                              int vh, glm::ivec4& rect) {
    // Each thing's box on screen, kept apart from the others' (what moves in two corners of the
    // screen is two boxes, not the screen between them); past a good many, one box takes the
    // rest.
    constexpr size_t kBoxesApart = 64;
    objectBoxes_.clear();
    float ux0 = 1e30f, uy0 = 1e30f, ux1 = -1e30f, uy1 = -1e30f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool behind = false;
    auto begin = [&] {
        x0 = y0 = 1e30f;
        x1 = y1 = -1e30f;
    };
    auto add = [&](const glm::vec3& lo, const glm::vec3& hi) {
        for (int k = 0; k < 8 && !behind; ++k) {
            const glm::vec4 clip =
                viewProj * glm::vec4((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y,
                                     (k & 4) ? hi.z : lo.z, 1.0f);
            if (clip.w <= 1e-3f) {
                behind = true;
                return;
            }
            const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(vw);
            const float sy = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(vh);
            x0 = std::min(x0, sx);
            y0 = std::min(y0, sy);
            x1 = std::max(x1, sx);
            y1 = std::max(y1, sy);
        }
    };
    // Clamped before turning into whole pixels (a point far off screen may lie anywhere).
    auto pixel = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, -4.0f, static_cast<float>(limit) + 4.0f));
    };
    auto end = [&] {
        if (behind || x1 < x0 || y1 < y0)
            return;
        ux0 = std::min(ux0, x0);
        uy0 = std::min(uy0, y0);
        ux1 = std::max(ux1, x1);
        uy1 = std::max(uy1, y1);
        const ScreenBox box{std::clamp(pixel(std::floor(x0), vw) - 2, 0, vw),
                            std::clamp(pixel(std::floor(y0), vh) - 2, 0, vh),
                            std::clamp(pixel(std::ceil(x1), vw) + 2, 0, vw),
                            std::clamp(pixel(std::ceil(y1), vh) + 2, 0, vh)};
        if (objectBoxes_.size() < kBoxesApart) {
            objectBoxes_.push_back(box);
        } else {
            ScreenBox& last = objectBoxes_.back();
            last = {std::min(last.x, box.x), std::min(last.y, box.y), std::max(last.z, box.z),
                    std::max(last.w, box.w)};
        }
    };
    for (size_t i : meshes)
        if (const MeshBounds* bounds = MeshLibrary::Bounds(frame.meshes[i].mesh)) {
            const BoxCast::Box b = WorldBox(*bounds, frame.meshes[i].world);
            begin();
            add(b.lo, b.hi);
            end();
        }
    // Sprites are unit quads around their origin; a cube around it holds them whichever way
    // they face.
    for (const SpriteInstance& sp : frame.sprites)
        if (Visible(camera.layerMask, sp.layer) && sp.color.a > 0.001f) {
            const glm::vec3 c(sp.world[3]);
            const float r =
                glm::length(glm::vec3(sp.world[0])) + glm::length(glm::vec3(sp.world[1]));
            begin();
            add(c - glm::vec3(r), c + glm::vec3(r));
            end();
        }
    for (const ParticleInstance& p : frame.particles)
        if (Visible(camera.layerMask, p.layer)) {
            begin();
            add(p.position - glm::vec3(p.size), p.position + glm::vec3(p.size));
            end();
        }
    for (const LineStrip& line : frame.lines)
        if (Visible(camera.layerMask, line.layer)) {
            begin();
            for (const glm::vec3& p : line.points)
                add(p - glm::vec3(line.width), p + glm::vec3(line.width));
            end();
        }
    if (behind)
        return false;
    if (ux1 < ux0 || uy1 < uy0) {
        rect = glm::ivec4(0);  // nothing drawn
        return true;
    }
    const int ix0 = std::clamp(pixel(std::floor(ux0), vw) - 2, 0, vw);
    const int iy0 = std::clamp(pixel(std::floor(uy0), vh) - 2, 0, vh);
    const int ix1 = std::clamp(pixel(std::ceil(ux1), vw) + 2, 0, vw);
    const int iy1 = std::clamp(pixel(std::ceil(uy1), vh) + 2, 0, vh);
    rect = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    return true;
}

}  // namespace engine
