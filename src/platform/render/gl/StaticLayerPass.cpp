/*
 * Keeps the still part of the scene in an offscreen layer and brings that into the frame. Prepare
 * runs first: it builds, extends or repaints the layer, then settles the shift and the shadow
 * footprints that Draw relies on when it blits or warps. Everything added after a build uses the
 * build's own view and `proj_`, so new pixels and depths line up with the old ones. The layer may
 * be stored upside down; copies then swap its rows, and the warp undoes the flip through its
 * matrix.
 */
#include "platform/render/gl/StaticLayerPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshLibrary.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/MeshDrawer.h"
#include "platform/render/gl/PassContext.h"
#include "platform/render/gl/ShadowPass.h"

namespace engine::gl {
namespace {

// Cells of the grid that warps the static layer, in layer pixels, and how far its outer ring
// reaches past the layer's edges.
constexpr int kGridCell = 32;
constexpr float kGridMargin = 64.0f;
// What reshapes in place in the layer is redrawn there at most this often (ten times a second
// at 60 frames: water ripples slowly).
constexpr long kRepaintFrames = 6;

}  // namespace

StaticLayerPass::~StaticLayerPass() {
    GLuint buffers[] = {gridVbo_, gridIbo_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &gridVao_);
}

void StaticLayerPass::Init() {
    glGenVertexArrays(1, &gridVao_);
    glGenBuffers(1, &gridVbo_);
    glGenBuffers(1, &gridIbo_);
}

// A size of 0 matches no real layer, so the next warp rebuilds the grid. The boxes and reshaping
// notes stay until Build clears them.
void StaticLayerPass::Forget() {
    gridWidth_ = gridHeight_ = 0;
}

// Hands over and empties in one step: a second call before another repaint returns an empty set.
// The reference points at `taken_`, so its contents change with the next call.
const BoxSet& StaticLayerPass::TakeRepainted() {
    taken_ = repainted_;
    repainted_.Clear();
    return taken_;
}

void StaticLayerPass::AddStaticBoxes(const RenderFrame& frame, const std::vector<size_t>& meshes) {
    for (size_t i : meshes)
        if (const MeshBounds* bounds = MeshLibrary::Bounds(frame.meshes[i].mesh))
            staticBoxes_.push_back(WorldBox(*bounds, frame.meshes[i].world));
}

// Has to follow the draw it describes, because the mesh version read here is taken as the one now
// in the layer; RepaintReshaped compares against it later.
void StaticLayerPass::NoteReshaping(const RenderFrame& frame, const std::vector<size_t>& meshes) {
    for (size_t i : meshes) {
        const MeshInstance& m = frame.meshes[i];
        if (!m.isStatic)
            reshaping_.push_back(
                {ctx_.plan.look(i), m.mesh, MeshLibrary::Version(m.mesh), ctx_.frame});
    }
}

void StaticLayerPass::Build(const RenderFrame& frame, const RenderCamera& camera,
                            const glm::mat4& view, const glm::mat4& proj) {
    const Target& layer = ctx_.targets.layer;
    const bool flipped = ctx_.targets.layerFlipped;
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    glViewport(0, 0, layer.width, layer.height);
    // glClear obeys the scissor box and the depth mask, so both are opened first; otherwise parts
    // of the old layer could survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::vec4 c =
        camera.clear == RenderCamera::Clear::SolidColor ? camera.clearColor : glm::vec4(0.0f);
    glClearColor(c.r, c.g, c.b, 0.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The flip is put in front of the projection, so it negates clip-space y alone: 0.25 becomes
    // -0.25, while depth and w stay the same.
    proj_ = flipped ? glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * proj : proj;
    const glm::mat4 viewProj = proj_ * view;
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    // Turning the image upside down reverses triangle winding, just as a mirroring view does. One
    // of the two makes the draw mirrored, both together cancel out.
    const bool mirrored = (glm::determinant(glm::mat3(view)) < 0.0f) != flipped;
    drawer_.Draw(frame, ctx_.plan.statics(), view, viewProj, cameraPos, mirrored, false, true,
                 nullptr);
    if (camera.clear == RenderCamera::Clear::Sky)
        drawer_.DrawSky(frame, camera, viewProj, flipped);
    staticBoxes_.clear();
    AddStaticBoxes(frame, ctx_.plan.statics());
    // How far the layer's centre is (the nearest box on the view's axis): shifted copies keep
    // that point in place.
    const glm::mat4 invView = glm::inverse(view);
    focus_ = std::max(
        1.0f, BoxCast::RayDistance(glm::vec3(invView[3]), -glm::normalize(glm::vec3(invView[2])),
                                   staticBoxes_, 20.0f));
    reshaping_.clear();
    NoteReshaping(frame, ctx_.plan.statics());
    ++version_;
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.sceneFbo());
}

// Nothing is cleared: the new arrivals are drawn against the depth already stored. The view is the
// one the layer was built with, not this frame's camera, which may have moved since.
void StaticLayerPass::Append(const RenderFrame& frame) {
    const Target& layer = ctx_.targets.layer;
    const glm::mat4& view = ctx_.plan.layerView();
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    glViewport(0, 0, layer.width, layer.height);
    glDisable(GL_SCISSOR_TEST);
    const glm::mat4 viewProj = proj_ * view;
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    const bool mirrored = (glm::determinant(glm::mat3(view)) < 0.0f) != ctx_.targets.layerFlipped;
    const std::vector<size_t>& added = ctx_.plan.appended();
    drawer_.Draw(frame, added, view, viewProj, cameraPos, mirrored, false, true, nullptr);
    // Added before the footprints are planned, so the new meshes count among the surfaces their
    // shadows may fall on.
    AddStaticBoxes(frame, added);
    // Their shadows on what the layer holds (themselves included), baked in: drawn into the
    // layer's colour alone while its depth is read.
    if (ctx_.targets.shadow.fbo && ctx_.targets.layerColour &&
        shadows_.PlanFootprints(frame, added, staticBoxes_, viewProj,
                                {layer.width, layer.height})) {
        glBindFramebuffer(GL_FRAMEBUFFER, ctx_.targets.layerColour);
        glViewport(0, 0, layer.width, layer.height);
        shadows_.DrawFootprints(frame, layer.depth, {layer.width, layer.height},
                                glm::inverse(viewProj), glm::ivec2(0), false);
        glDisable(GL_SCISSOR_TEST);
    }
    NoteReshaping(frame, added);
    ++ctx_.counting.layerAppends;
    ++version_;
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.sceneFbo());
}

// Gathers one rectangle around the due meshes, resets the depth of marked pixels inside it, then
// redraws the reshaping surfaces there. It leaves `version_` alone and reports the rectangle
// through `repainted_`, so readers need to refresh only that part.
void StaticLayerPass::RepaintReshaped(const RenderFrame& frame) {
    const Target& layer = ctx_.targets.layer;
    const bool flipped = ctx_.targets.layerFlipped;
    const glm::mat4& view = ctx_.plan.layerView();
    // Where the due ones stand in the layer, as one rectangle.
    const glm::mat4 viewProj = proj_ * view;
    // An inside-out rectangle, which the first point replaces on all four sides. If no due mesh
    // yields a box it stays inside out: the clamps below give left = width and right = 0, and the
    // function leaves without drawing.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool due = false;
    for (Reshaping& r : reshaping_) {
        // An entry is due when its mesh has another version and its last repaint is old enough:
        // one painted at frame 100 waits until frame 106.
        if (MeshLibrary::Version(r.mesh) == r.drawn || ctx_.frame - r.painted < kRepaintFrames)
            continue;
        for (size_t i : ctx_.plan.statics()) {
            if (ctx_.plan.look(i) != r.look || !ctx_.plan.inLayer(i))
                continue;
            const MeshBounds* bounds = MeshLibrary::Bounds(r.mesh);
            if (!bounds)
                break;
            const BoxCast::Box b = WorldBox(*bounds, frame.meshes[i].world);
            for (int k = 0; k < 8; ++k) {
                const glm::vec4 clip =
                    viewProj * glm::vec4((k & 1) ? b.hi.x : b.lo.x, (k & 2) ? b.hi.y : b.lo.y,
                                         (k & 4) ? b.hi.z : b.lo.z, 1.0f);
                // Dividing by a w near or below zero would put the corner in a wrong place on
                // screen. Once the rectangle is opened this wide, no later min or max can narrow
                // it again.
                if (clip.w <= 1e-4f) {
                    x0 = y0 = -1e30f;  // reaches behind the camera: all of it
                    x1 = y1 = 1e30f;
                    break;
                }
                const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(layer.width);
                const float sy = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(layer.height);
                x0 = std::min(x0, sx);
                y0 = std::min(y0, sy);
                x1 = std::max(x1, sx);
                y1 = std::max(y1, sy);
            }
            break;
        }
        r.drawn = MeshLibrary::Version(r.mesh);
        r.painted = ctx_.frame;
        due = true;
    }
    if (!due)
        return;
    // Clamped before turning into whole pixels ("all of it" is a huge box).
    const float fw = static_cast<float>(layer.width), fh = static_cast<float>(layer.height);
    // One pixel is added on each side: a near edge of 10.4 becomes 9 and a far edge of 20.2
    // becomes 22.
    const int ix0 = static_cast<int>(std::clamp(std::floor(x0) - 1.0f, 0.0f, fw));
    const int iy0 = static_cast<int>(std::clamp(std::floor(y0) - 1.0f, 0.0f, fh));
    const int ix1 = static_cast<int>(std::clamp(std::ceil(x1) + 1.0f, 0.0f, fw));
    const int iy1 = static_cast<int>(std::clamp(std::ceil(y1) + 1.0f, 0.0f, fh));
    if (ix1 <= ix0 || iy1 <= iy0)
        return;
    // Where such a surface is in front (its stencil mark), its depth goes back to the far plane;
    // then the surfaces are drawn in their new shapes, behind whatever stands before them.
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    glViewport(0, 0, layer.width, layer.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(ix0, iy0, ix1 - ix0, iy1 - iy0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, kReshapeBit, kReshapeBit);
    // GL writes depth only while the depth test is enabled, so it is on with a comparison that
    // always passes; a far-plane depth would otherwise lose against the nearer one stored.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    ctx_.programs.Use(ctx_.programs.sky);  // a triangle at the far plane
    glBindVertexArray(ctx_.meshes.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ctx_.Count(3, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // Takes the reshaping surfaces that are not due as well: the reset above wiped the depth of
    // all marked pixels in the rectangle, so a neighbour left out would leave a hole in the depth.
    list_.clear();
    for (size_t i : ctx_.plan.statics())
        if (ctx_.plan.inLayer(i) && frame.meshes[i].reshapesInPlace && !frame.meshes[i].isStatic)
            list_.push_back(i);
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    const bool mirrored = (glm::determinant(glm::mat3(view)) < 0.0f) != flipped;
    drawer_.Draw(frame, list_, view, viewProj, cameraPos, mirrored, false, true, nullptr);
    glDisable(GL_SCISSOR_TEST);
    ++ctx_.counting.layerAppends;
    // In the frame's rows, counted from the bottom.
    const int fy0 = flipped ? layer.height - iy1 : iy0;
    const int fy1 = flipped ? layer.height - iy0 : iy1;
    repainted_.Add({ix0, fy0, ix1, fy1}, {0, 0, layer.width, layer.height});
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.sceneFbo());
}

// The order matters: the layer's contents are brought up to date first, then the shift is taken
// from its view and focus distance, and last the footprints are planned against the finished list
// of boxes.
void StaticLayerPass::Prepare(const RenderFrame& frame, const RenderCamera& camera,
                              const CameraPlan& plan) {
    // Set below for this camera's copy of the layer; nothing drawn before it (appends to the
    // layer) may take it for theirs.
    depthUnderDrawnOnly_ = false;
    shift_ = glm::ivec2(0);
    if (plan.use == LayerUse::Build)
        Build(frame, camera, plan.view, plan.proj);
    else if (plan.use == LayerUse::Copy && ctx_.plan.appends())
        Append(frame);
    if (plan.layered() && plan.use != LayerUse::Build && !reshaping_.empty())
        RepaintReshaped(frame);
    shift_ = plan.use == LayerUse::Shift ? ShiftFor(plan.view, camera) : glm::ivec2(0);
    // The footprints of what moves on the layer (their boxes join what is drawn over it).
    ctx_.Time(RenderPass::Shadows);
    // Comes after Append, which plans and draws footprints of its own through the same ShadowPass.
    // Draw reads the result both to choose the warp program and to decide whether to darken a
    // copy.
    footprints_ = plan.layered() && !shadows_.movingCasters().empty() &&
                  shadows_.PlanFootprints(frame, shadows_.movingCasters(), staticBoxes_,
                                          plan.viewProj, {ctx_.drawWidth, ctx_.drawHeight});
    if (footprints_)
        ctx_.plan.AddDrawn(shadows_.footprintBox(), ctx_.width, ctx_.height);
    ctx_.Time(RenderPass::Layer);
}

void StaticLayerPass::EnsureGrid() {
    const Target& layer = ctx_.targets.layer;
    if (gridWidth_ == layer.width && gridHeight_ == layer.height)
        return;
    gridWidth_ = layer.width;
    gridHeight_ = layer.height;
    // Corner positions along one axis: the margin, every cell, the far edge, the margin.
    auto axis = [](int size) {
        // A size of 100 gives -64, 0, 32, 64, 96, 100 and 164. The loop stops short of the size
        // itself, so a multiple of the cell such as 64 does not get its far edge twice.
        std::vector<float> v = {-kGridMargin};
        for (int p = 0; p < size; p += kGridCell)
            v.push_back(static_cast<float>(p));
        v.push_back(static_cast<float>(size));
        v.push_back(static_cast<float>(size) + kGridMargin);
        return v;
    };
    const std::vector<float> xs = axis(layer.width), ys = axis(layer.height);
    std::vector<float> vertices;
    vertices.reserve(xs.size() * ys.size() * 2);
    for (float y : ys)
        for (float x : xs)
            vertices.insert(vertices.end(), {x, y});
    std::vector<uint32_t> indices;
    const auto row = static_cast<uint32_t>(xs.size());
    for (uint32_t j = 0; j + 1 < ys.size(); ++j)
        for (uint32_t i = 0; i + 1 < row; ++i) {
            // Vertices lie row by row, so a + row is the same corner one row on. With 7 per row,
            // cell j = 1, i = 2 starts at a = 9 and gives the triangles 9, 10, 17 and 9, 17, 16.
            const uint32_t a = j * row + i;
            indices.insert(indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    // The vertex array records the index buffer and the attribute layout, so it is bound before
    // both; Draw then has to bind only the array.
    glBindVertexArray(gridVao_);
    glBindBuffer(GL_ARRAY_BUFFER, gridVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 2, nullptr);
    glBindVertexArray(0);
    gridIndexCount_ = static_cast<int>(indices.size());
}

// Follows one point in the world, the one `focus_` ahead of the camera the layer was built with. A
// shifted copy fits best at that depth, while nearer and farther things can be slightly off.
glm::ivec2 StaticLayerPass::ShiftFor(const glm::mat4& view, const RenderCamera& camera) const {
    const Target& layer = ctx_.targets.layer;
    // The point the layer shows at its centre, then where the camera sees it now.
    const glm::mat4 invLayerView = glm::inverse(ctx_.plan.layerView());
    const glm::vec3 forward = -glm::normalize(glm::vec3(invLayerView[2]));
    const glm::vec3 focus = glm::vec3(invLayerView[3]) + forward * focus_;
    const glm::mat4 proj =
        camera.ProjectionFor(static_cast<float>(layer.width) / static_cast<float>(layer.height));
    const glm::vec4 clip = proj * view * glm::vec4(focus, 1.0f);
    // A focus point behind the camera has no place on screen; the copy then stays unshifted.
    if (clip.w <= 1e-4f)
        return glm::ivec2(0);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The layer's centre is 0 in these coordinates, so the point's position is the shift itself:
    // 0.01 across 1920 pixels gives 0.01 * 0.5 * 1920 = 9.6, rounded to 10.
    return glm::ivec2(
        static_cast<int>(std::lround(ndc.x * 0.5f * static_cast<float>(layer.width))),
        static_cast<int>(std::lround(ndc.y * 0.5f * static_cast<float>(layer.height))));
}

void StaticLayerPass::CopyDepth(const glm::ivec4& rect, int vx, int vy, int vw, int vh) {
    const Target& layer = ctx_.targets.layer;
    const bool flipped = ctx_.targets.layerFlipped;
    // Where the shifted layer covers the viewport (the strips beside it came whole).
    const glm::ivec2 d = shift_;
    const int lx = std::max(0, d.x), hx = std::min(vw, layer.width + d.x);
    const int ly = std::max(0, d.y), hy = std::min(vh, layer.height + d.y);
    if (hx <= lx || hy <= ly)
        return;
    const int x0 = std::clamp(rect.x, lx, hx), x1 = std::clamp(rect.x + rect.z, x0, hx);
    const int y0 = std::clamp(rect.y, ly, hy), y1 = std::clamp(rect.y + rect.w, y0, hy);
    if (x1 <= x0 || y1 <= y0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ctx_.sceneFbo());
    // A blit is cut by the scissor box, so the test goes off and the caller's setting comes back
    // at the end.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Going from a higher to a lower source row makes the blit turn the image over. The shift is
    // taken off first, because it is counted in the frame's rows.
    const int sy0 = flipped ? layer.height - (y0 - d.y) : y0 - d.y;
    const int sy1 = flipped ? layer.height - (y1 - d.y) : y1 - d.y;
    glBlitFramebuffer(x0 - d.x, sy0, x1 - d.x, sy1, vx + x0, vy + y0, vx + x1, vy + y1,
                      GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

// Expects the layer bound for reading, the target for drawing and the scissor test off, as its
// callers set them. The box holds edges, not a size, and the same coordinates serve both sides,
// with no viewport offset.
void StaticLayerPass::CopyBox(const ScreenBox& box, GLbitfield mask) {
    const Target& layer = ctx_.targets.layer;
    const ScreenBox b = BoxSet::Intersect(box, {0, 0, layer.width, layer.height});
    if (BoxSet::Empty(b))
        return;
    const bool flipped = ctx_.targets.layerFlipped;
    const int sy0 = flipped ? layer.height - b.y : b.y;
    const int sy1 = flipped ? layer.height - b.w : b.w;
    glBlitFramebuffer(b.x, sy0, b.z, sy1, b.x, b.y, b.z, b.w, mask, GL_NEAREST);
}

void StaticLayerPass::CopyColour(const std::vector<ScreenBox>& boxes, GLuint target) {
    if (boxes.empty() || !ctx_.targets.layer.fbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx_.targets.layer.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    for (const ScreenBox& b : boxes)
        CopyBox(b, GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void StaticLayerPass::Draw(const RenderFrame& frame, const CameraPlan& plan, bool partial,
                           const std::vector<ScreenBox>& restore) {
    const Target& layer = ctx_.targets.layer;
    const bool flipped = ctx_.targets.layerFlipped;
    const int vx = plan.vx, vy = plan.vy, vw = plan.vw, vh = plan.vh;
    const GLuint target = ctx_.sceneFbo();
    // Units 3 and 2 match the sampler numbers given to the warp program below. Unit 0 is made
    // active again, so later binds do not land on the layer's units by accident.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, layer.depth);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, layer.color);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Depth and stencil go with the colour, so the driver copies the depth buffer whole.
    const GLbitfield all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    depthUnderDrawnOnly_ = plan.depthUnderDrawnOnly && !partial;
    if (partial) {
        // Everything the frame draws again lies in `restore`: the layer is taken there alone.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glDisable(GL_SCISSOR_TEST);
        for (const ScreenBox& b : restore)
            CopyBox(b, all);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else if (plan.use != LayerUse::Warp) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glDisable(GL_SCISSOR_TEST);
        const int y0 = flipped ? layer.height : 0, y1 = flipped ? 0 : layer.height;
        const glm::ivec2 d = shift_;
        if (d != glm::ivec2(0)) {
            // The strips the shifted copy leaves uncovered keep the layer's own edge there.
            if (d.x != 0) {
                // A shift of 10 leaves columns 0 to 10 bare, one of -10 the last 10 columns. The
                // strip is read from the same columns it is written to.
                const int x0 = d.x > 0 ? 0 : layer.width + d.x, x1 = d.x > 0 ? d.x : layer.width;
                glBlitFramebuffer(x0, y0, x1, y1, vx + x0, vy, vx + x1, vy + vh, all, GL_NEAREST);
            }
            if (d.y != 0) {
                const int r0 = d.y > 0 ? 0 : layer.height + d.y, r1 = d.y > 0 ? d.y : layer.height;
                const int s0 = flipped ? layer.height - r0 : r0;
                const int s1 = flipped ? layer.height - r1 : r1;
                glBlitFramebuffer(0, s0, layer.width, s1, vx, vy + r0, vx + vw, vy + r1, all,
                                  GL_NEAREST);
            }
        }
        // Clipped here, source and destination alike: a copy whose rectangles reach outside the
        // target is clipped by the driver into a (slow) scaled blit.
        const int cx0 = std::max(0, -d.x), cx1 = std::min(layer.width, layer.width - d.x);
        // With 1000 rows and a shift of 10, source rows 0 to 990 land on 10 to 1000; with -10,
        // rows 10 to 1000 land on 0 to 990.
        const int cy0 = std::max(0, -d.y), cy1 = std::min(layer.height, layer.height - d.y);
        if (cx1 > cx0 && cy1 > cy0) {
            const int sy0 = flipped ? layer.height - cy0 : cy0;
            const int sy1 = flipped ? layer.height - cy1 : cy1;
            glBlitFramebuffer(cx0, sy0, cx1, sy1, vx + cx0 + d.x, vy + cy0 + d.y, vx + cx1 + d.x,
                              vy + cy1 + d.y, depthUnderDrawnOnly_ ? GL_COLOR_BUFFER_BIT : all,
                              GL_NEAREST);
        }
        if (depthUnderDrawnOnly_)
            CopyDepth(plan.drawn, vx, vy, vw, vh);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else {
        EnsureGrid();
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        // Whatever the warped grid does not reach keeps the horizon's colour; the scissor box
        // holds the clear within this viewport.
        glClearColor(frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b, 0.0f);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        Program& p = footprints_ ? ctx_.programs.layerWarpFootprint : ctx_.programs.layerWarp;
        ctx_.programs.Use(p);
        if (footprints_)
            shadows_.SetFootprints(p, frame);
        glUniform1i(p.U("uLayerColor"), 2);
        glUniform1i(p.U("uLayerDepth"), 3);
        glUniform2f(p.U("uLayerSize"), static_cast<float>(layer.width),
                    static_cast<float>(layer.height));
        // The inverse leads from the layer's clip space back to the world, and `uViewProj` from
        // there to this frame's camera. `proj_` includes the flip, so the inverse undoes that too.
        const glm::mat4 layerInv = glm::inverse(proj_ * ctx_.plan.layerView());
        glUniformMatrix4fv(p.U("uLayerInvViewProj"), 1, GL_FALSE, glm::value_ptr(layerInv));
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(plan.viewProj));
        glBindVertexArray(gridVao_);
        glDrawElements(GL_TRIANGLES, gridIndexCount_, GL_UNSIGNED_INT, nullptr);
        ctx_.Count(gridIndexCount_, 1);
    }
    // The footprints of what moves, planned in Prepare, over the copy (a warp lays them in as
    // it goes).
    if (footprints_ && plan.use != LayerUse::Warp) {
        ctx_.Time(RenderPass::Shadows);
        shadows_.DrawFootprints(frame, layer.depth, {layer.width, layer.height},
                                glm::inverse(proj_ * ctx_.plan.layerView()), shift_, flipped);
        ctx_.Time(RenderPass::Layer);
    }
    // Leaves the viewport's scissor box and an ordinary depth test behind whichever way was taken;
    // the blits above switched the scissor test off.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

}  // namespace engine::gl
