#include "platform/render/GLRenderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Overlay.h"

namespace engine {

GLRenderer::GLRenderer(Display& display)
    : Renderer(display.width(), display.height()),
      display_(display),
      liveMeshesBefore_(MeshLibrary::liveUpdates()),
      present_(ctx_, display) {}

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
    if (Fonts::texturePixelsReleased()) {
        if (error)
            *error = "the font atlas was already handed to another renderer";
        return false;
    }
    if (!programs_.Init(error))
        return false;

    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name ? name : "";
    ctx_.device = display_.config().deviceClass.value_or(DeviceClassOf(rendererName));
    Log::Info("renderer: '{}', {}, presets of a {}", rendererName, backend_.Describe(),
              DeviceClassName(ctx_.device));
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

void GLRenderer::SetQuality(int quality) {
    Renderer::SetQuality(quality);
    ctx_.quality = quality_;
    ctx_.preset = RenderPreset::For(ctx_.device, quality_);
    MeshLibrary::SetLiveUpdates(liveMeshesBefore_ && !ctx_.preset.stillWater);
    ctx_.samples = std::clamp(ctx_.preset.samples, 1, maxSamples_);
    if (initialised_)
        CreateTargets();
}

void GLRenderer::OnResize(int width, int height) {
    Renderer::OnResize(width, height);
    display_.OnResize(width, height);
    if (!display_.offscreen()) {
        width_ = display_.width();
        height_ = display_.height();
    }
    CreateTargets();
}

void GLRenderer::CreateTargets() {
    ctx_.width = width_;
    ctx_.height = height_;
    const int samples = ctx_.samples;
    targets_.Create(width_, height_, display_.offscreen(), ctx_.preset, ctx_.samples);
    if (ctx_.samples < samples)
        maxSamples_ = 1;
    planner_.Forget();
    layer_.Forget();
    hud_.Forget();
    frameOpen_ = false;
}

void GLRenderer::BeginFrame() {
    display_.MakeCurrent();
    ++ctx_.frame;
    ctx_.counting = {};
    present_.Begin();
    planner_.LoseOverLayer();
    textures_.FreeUnused(ctx_.frame);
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
    const glm::ivec2 layerSize = targets_.layer.fbo
                                     ? glm::ivec2(targets_.layer.width, targets_.layer.height)
                                     : glm::ivec2(0);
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
    // Meshes are uploaded before any target is bound (uploads change vertex array bindings).
    for (const MeshInstance& m : frame.meshes)
        meshes_.Get(m.mesh);
    shadows_.DrawMaps(frame);
    present_.BindScene();
    for (size_t c : planner_.cameraOrder()) {
        const RenderCamera& camera = frame.cameras[c];
        planner_.PlanCamera(frame, c, ctx_.drawWidth, ctx_.drawHeight, camera_);
        if (camera_.vw <= 0 || camera_.vh <= 0)
            continue;
        if (camera_.main)
            layer_.Prepare(frame, camera, camera_);
        glViewport(camera_.vx, camera_.vy, camera_.vw, camera_.vh);
        glScissor(camera_.vx, camera_.vy, camera_.vw, camera_.vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (camera_.layered()) {
            layer_.Draw(frame, camera, camera_);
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
        moving_.Draw(frame, camera, camera_);
    }
    glDisable(GL_SCISSOR_TEST);
    present_.SceneDrawn();
    present_.Resolve();
}

void GLRenderer::DrawOverlay(void* drawData) {
    present_.ClearIfBlank();
    present_.Resolve();
    hud_.Draw(drawData);
}

void GLRenderer::Present() {
    if (!frameOpen_)
        BeginFrame();
    present_.Present();
    stats_ = ctx_.counting;
    frameOpen_ = false;
}

PixelImage GLRenderer::ReadPixels() {
    return present_.ReadPixels();
}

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
