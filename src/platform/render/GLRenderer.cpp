/*
 * Carries a frame from BeginFrame through the 3D scene and the overlay to Present, and sets up the
 * presets, sample count and targets those steps share through ctx_. Init comes before drawing; it
 * ends by calling SetQuality, which, like OnResize, goes on to CreateTargets, where cached state
 * tied to the old targets is dropped. Draw plans its cameras first, settles whether the frame can
 * be redrawn in part, then draws them in planned order. damage_ gathers what changed from
 * BeginFrame until Present closes it, and frameOpen_ lets Draw or Present open a frame that was
 * not begun explicitly.
 */
#include "platform/render/GLRenderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Overlay.h"

namespace engine {

// Notes the mesh library's live-update setting before SetQuality can change it, so the destructor
// can put it back.
GLRenderer::GLRenderer(Display& display)
    : Renderer(display.width(), display.height()),
      display_(display),
      liveMeshesBefore_(MeshLibrary::liveUpdates()),
      present_(ctx_, display) {}

// The context is made current in the body because the members, with their GL objects, are
// destroyed right after it ends.
GLRenderer::~GLRenderer() {
    MeshLibrary::SetLiveUpdates(liveMeshesBefore_);
    // Every pass and resource frees its objects of this context as it goes.
    display_.MakeCurrent();
}

bool GLRenderer::Init(std::string* error) {
    backend_ = gl::Backend::ForCurrentContext();
    std::string fontError;
    if (!Fonts::Load(&fontError)) {
        if (error)
            *error = fontError;
        return false;
    }
    // The atlas is uploaded from its pixels in memory, so once those are released a second
    // renderer has nothing to upload and setup stops here.
    if (Fonts::texturePixelsReleased()) {
        if (error)
            *error = "the font atlas was already handed to another renderer";
        return false;
    }
    if (!programs_.Init(error))
        return false;

    // glGetString may return null, and building a std::string from null is undefined, hence the
    // fallback to an empty name.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name ? name : "";
    ctx_.device = display_.config().deviceClass.value_or(DeviceClassOf(rendererName));
    Log::Info("renderer: '{}', {}, presets of a {}", rendererName, backend_.Describe(),
              DeviceClassName(ctx_.device));
    // A negative msaa sets no limit beyond the backend's. With a backend maximum of 8, a setting
    // of 4 gives 4, -1 gives 8 and 0 gives 1; the result must be at least 1 because SetQuality
    // uses it as the upper bound of a clamp.
    const int allowed = display_.config().msaa;
    maxSamples_ =
        std::max(1, allowed < 0 ? backend_.maxSamples() : std::min(backend_.maxSamples(), allowed));

    meshes_.Init();
    textures_.Init();
    layer_.Init();
    hud_.Init();
    // Once on the device the atlas's own copy of the pixels is not needed.
    overlay_->SetFontTexture(reinterpret_cast<void*>(static_cast<uintptr_t>(textures_.font())));
    overlay_->SetSolidTexture(reinterpret_cast<void*>(static_cast<uintptr_t>(textures_.white())));
    overlay_->SetTextureResolver([this](const Texture& t) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(textures_.Get(t, ctx_.frame)));
    });

    // Set before SetQuality, which otherwise records the preset but creates no targets.
    initialised_ = true;
    SetQuality(quality_);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        std::string message = fmt::format("renderer: GL error 0x{:x} while setting up", err);
        Log::Error("{}", message);
        if (error)
            *error = message;
        return false;
    }
    return true;
}

// Can run before Init has finished: the preset is then stored, and the targets wait until
// initialised_ is set. The code reads quality_ back after the base class call instead of using the
// argument.
void GLRenderer::SetQuality(int quality) {
    Renderer::SetQuality(quality);
    ctx_.quality = quality_;
    ctx_.preset = RenderPreset::For(ctx_.device, quality_);
    // Worked out from the setting found at construction, not the current one, so leaving a
    // still-water preset turns live updates on again, while updates that were off to begin with
    // stay off.
    MeshLibrary::SetLiveUpdates(liveMeshesBefore_ && !ctx_.preset.stillWater);
    ctx_.samples = std::clamp(ctx_.preset.samples, 1, maxSamples_);
    // Only a frame that starts from the static layer is ever drawn in part.
    keptFrame_ = display_.KeepFrame(ctx_.preset.staticLayer) && ctx_.preset.staticLayer;
    if (initialised_)
        CreateTargets();
}

void GLRenderer::OnResize(int width, int height) {
    Renderer::OnResize(width, height);
    display_.OnResize(width, height);
    // A window takes the size the display reports after its own resize; offscreen, the size set by
    // the base class stands.
    if (!display_.offscreen()) {
        width_ = display_.width();
        height_ = display_.height();
    }
    CreateTargets();
}

void GLRenderer::CreateTargets() {
    ctx_.width = width_;
    ctx_.height = height_;
    // The requested count is kept because Create can lower ctx_.samples.
    const int samples = ctx_.samples;
    targets_.Create(width_, height_, display_.offscreen() || display_.drawsOwnFrame(), ctx_.preset,
                    ctx_.samples);
    // After a shortfall multisampling is given up for good: if 4 were asked for and 2 came back,
    // later SetQuality calls clamp to 1.
    if (ctx_.samples < samples)
        maxSamples_ = 1;
    planner_.Forget();
    damage_.Forget();
    layer_.Forget();
    hud_.Forget();
    // Makes the next Draw or Present begin a frame anew, binding the new output and starting
    // damage at the new size.
    frameOpen_ = false;
}

void GLRenderer::BeginFrame() {
    display_.MakeCurrent();
    ++ctx_.frame;
    ctx_.counting = {};
    present_.Begin();
    damage_.Begin({0, 0, width_, height_}, keptFrame_);
    hudDrawn_ = false;
    textures_.FreeUnused(ctx_.frame);
    // glClear obeys the scissor box and the write masks, so state left from the previous frame
    // could cut a clear short.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.output());
    glViewport(0, 0, width_, height_);
    frameOpen_ = true;
}

void GLRenderer::Draw(const RenderFrame& frame) {
    if (!frameOpen_)
        BeginFrame();
    ctx_.Time(RenderPass::Plan);
    const glm::ivec2 layerSize = targets_.layer.fbo
                                     ? glm::ivec2(targets_.layer.width, targets_.layer.height)
                                     : glm::ivec2(0);
    // The fourth argument packs quality above the low 8 bits and the device class into them:
    // quality 2 with device value 1 gives 513. Device values must stay below 256 to keep the two
    // apart.
    planner_.Plan(frame, ctx_.preset, layerSize,
                  static_cast<uint64_t>(quality_) << 8 | static_cast<uint64_t>(ctx_.device),
                  ctx_.frame);
    switch (planner_.layerUse()) {
        case LayerUse::Copy:
            ++ctx_.counting.layerCopies;
            break;
        case LayerUse::Shift:
            ++ctx_.counting.layerShifts;
            break;
        case LayerUse::Warp:
            ++ctx_.counting.layerWarps;
            break;
        case LayerUse::Build:
            ++ctx_.counting.layerBuilds;
            break;
        case LayerUse::Full:
            ++ctx_.counting.fullDraws;
            break;
        case LayerUse::None:
            break;
    }
    // Meshes are uploaded when drawn: one drawn only into the layer now and then (water) is
    // taken from the library no more often than that.
    ctx_.Time(RenderPass::Shadows);
    shadows_.DrawMaps(frame);
    ctx_.Time(RenderPass::Plan);
    present_.BindScene();
    // Every camera is planned before anything is drawn: the frame may be drawn again only where
    // any of them draws over the layer.
    const std::vector<size_t>& order = planner_.cameraOrder();
    // Sized before the loop because main points into this vector, and growing it later would leave
    // that pointer dangling.
    cameras_.resize(order.size());
    const CameraPlan* main = nullptr;
    for (size_t k = 0; k < order.size(); ++k) {
        planner_.PlanCamera(frame, order[k], ctx_.drawWidth, ctx_.drawHeight, cameras_[k]);
        // A main camera with an empty viewport does not count, so no layer is prepared for it.
        if (cameras_[k].main && cameras_[k].vw > 0 && cameras_[k].vh > 0)
            main = &cameras_[k];
    }
    ctx_.Time(RenderPass::Layer);
    if (main)
        layer_.Prepare(frame, frame.cameras[main->camera], *main);
    const BoxSet& relaid = layer_.TakeRepainted();
    // Partial redrawing is considered only when the main camera copies the layer unwarped,
    // straight into the frame, at exactly the frame's size, and the areas drawn over it are known.
    const bool fromLayer = main && main->use == LayerUse::Copy && planner_.drawnKnown() &&
                           !ctx_.separateScene && targets_.hud.fbo &&
                           targets_.layer.width == width_ && targets_.layer.height == height_;
    const bool partial = damage_.Scene(fromLayer, layer_.version(), layer_.shift(),
                                       planner_.drawn(), relaid, restore_);
    if (partial)
        ++ctx_.counting.partialFrames;
    for (const CameraPlan& plan : cameras_) {
        if (plan.vw <= 0 || plan.vh <= 0)
            continue;
        const RenderCamera& camera = frame.cameras[plan.camera];
        glViewport(plan.vx, plan.vy, plan.vw, plan.vh);
        // The viewport does not limit glClear, but the scissor does; without it one camera's clear
        // would wipe the others' areas.
        glScissor(plan.vx, plan.vy, plan.vw, plan.vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        ctx_.Time(RenderPass::Layer);
        if (plan.layered()) {
            layer_.Draw(frame, plan, partial, restore_);
        } else {
            switch (camera.clear) {
                case RenderCamera::Clear::Sky:
                    glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what stays uncovered
                    break;
                case RenderCamera::Clear::SolidColor:
                    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                                 camera.clearColor.a);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    break;
                case RenderCamera::Clear::DepthOnly:
                    glClear(GL_DEPTH_BUFFER_BIT);
                    break;
                case RenderCamera::Clear::Nothing:
                    break;
            }
        }
        ctx_.Time(RenderPass::Moving);
        moving_.Draw(frame, camera, plan);
    }
    // Blits and clears obey the scissor too, so the last camera's box must not reach the steps
    // that follow.
    glDisable(GL_SCISSOR_TEST);
    present_.SceneDrawn();
    ctx_.Time(RenderPass::Present);
    present_.Resolve();
    ctx_.Stop();
}

void GLRenderer::DrawOverlay(void* drawData) {
    ctx_.Time(RenderPass::Present);
    present_.ClearIfBlank();
    // Draw, DrawOverlay and Present each call Resolve, so it has to tolerate repeated calls within
    // a frame.
    present_.Resolve();
    ctx_.Time(RenderPass::Hud);
    hud_.Draw(drawData, *overlay_, damage_);
    hudDrawn_ = true;
    ctx_.Stop();
}

void GLRenderer::Present() {
    if (!frameOpen_)
        BeginFrame();
    ctx_.Time(RenderPass::Present);
    present_.ClearIfBlank();
    present_.Resolve();
    // A frame the HUD did not go over is no frame to draw the next one over in part.
    const ScreenBox changed = damage_.End(hudDrawn_ ? hud_.drawnOver() : BoxSet());
    if (!hudDrawn_)
        damage_.Forget();
    present_.Present(changed);
    ctx_.Stop();
    // Copied after the present pass, so anything it counts is included.
    stats_ = ctx_.counting;
    frameOpen_ = false;
}

PixelImage GLRenderer::ReadPixels() {
    return present_.ReadPixels();
}

// The context is made current first because Init queries and creates GL objects. On failure the
// half-built renderer is destroyed on return, which restores the mesh library's setting, and the
// caller gets null.
std::unique_ptr<Renderer> CreateGLRenderer(Display& display, std::string* error) {
    display.MakeCurrent();
    auto renderer = std::make_unique<GLRenderer>(display);
    std::string message;
    if (!renderer->Init(&message)) {
        if (error)
            *error = message;
        Log::Error("renderer: {}", message);
        return nullptr;
    }
    return renderer;
}

}  // namespace engine
