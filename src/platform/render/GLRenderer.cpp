#include "platform/render/GLRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>

#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/render/GLShaders.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Overlay.h"
#include "platform/render/ShadowVolumes.h"

namespace engine {
namespace {

constexpr long kTextureKeepFrames = 600;  // unused uploaded textures are freed after this
// Meshes with more triangles than this are split into patches of about kChunkTriangles.
constexpr size_t kChunkAbove = 2048, kChunkTriangles = 128;
// Cells of the grid that warps the static layer, in layer pixels, and how far its outer ring
// reaches past the layer's edges.
constexpr int kGridCell = 32;
constexpr float kGridMargin = 64.0f;
// Camera moves the layer follows by warping; larger ones draw the scene again. Within the
// "same" limits the layer is copied as it is (well under a tenth of a pixel at the game's
// distances).
constexpr float kSameMove = 1e-3f, kSameAngle = 2e-4f;
constexpr float kWarpMove = 0.6f, kWarpAngle = 0.05f;
// A jitter of the camera (a shake) this small is followed by shifting the whole layer, which
// is a plain copy: exact where the player looks (the centre), a few pixels off nearer and
// further away for a moment.
constexpr float kShiftMove = 0.25f;
// While the camera keeps moving, the layer is redrawn at the current view at most this often.
constexpr long kMovingRebuildFrames = 12;
// Casters drawn into the layer since it was built, beyond which it is built afresh.
constexpr int kAppendedCastersMax = 48;
// What reshapes in place in the layer is redrawn there at most this often (ten times a second
// at 60 frames: water ripples slowly).
constexpr long kRepaintFrames = 6;
// Stencil bits: the count of shadow volumes, and the mark of what reshapes in place.
constexpr GLuint kCountBits = 0x7F, kReshapeBit = 0x80;
// Depth bias of the shadow maps, in world units along the light.
constexpr float kShadowBiasWorld = 0.03f;
// Static instances at least this opaque go into the layer, drawn opaque there (nearly opaque
// glass shows its own colour and hides what stands behind it); fainter ones are blended over
// each frame.
constexpr float kLayerAlpha = 0.75f;

bool Visible(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool IsDissolving(const RenderMaterial& m) {
    return m.playingForward > 0.0f;
}

// How far along the dissolve is (0..1); dissolved debris stops casting shadows half way.
float DissolveProgress(const RenderMaterial& m, float time) {
    if (m.playingForward <= 0.0f)
        return 0.0f;
    return std::clamp((time - m.appearFxTime - 0.3f) / 3.2f, 0.0f, 1.0f);
}

float Alpha(const RenderMaterial& m) {
    return std::clamp(m.baseColor.a * m.alpha, 0.0f, 1.0f);
}

void Fill(float* out, const glm::mat4& m) {
    std::memcpy(out, glm::value_ptr(m), sizeof(float) * 16);
}

bool FullViewport(const RenderCamera& c) {
    return c.viewport.x <= 0.0f && c.viewport.y <= 0.0f && c.viewport.z >= 1.0f &&
           c.viewport.w >= 1.0f;
}

// How far apart two views are: the distance between the eyes and the angle between the
// orientations (radians).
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

struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void Word(uint64_t w) {
        h ^= w;
        h *= 1099511628211ull;
    }
    void Float(float f) {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        Word(w);
    }
    void Vec(const float* v, int n) {
        for (int i = 0; i < n; ++i)
            Float(v[i]);
    }
};

}  // namespace

GLint GLRenderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end())
        return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

GLRenderer::GLRenderer(Display& display)
    : Renderer(display.width(), display.height()),
      display_(display),
      display_offscreen_(display.offscreen()),
      liveMeshesBefore_(MeshLibrary::liveUpdates()) {}

GLRenderer::~GLRenderer() {
    MeshLibrary::SetLiveUpdates(liveMeshesBefore_);
    display_.MakeCurrent();
    DestroyTargets();
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    GLuint buffers[] = {instanceVbo_, spriteQuadVbo_, spriteInstanceVbo_, lineVbo_,
                        overlayVbo_,  overlayIbo_,    gridVbo_,           gridIbo_};
    glDeleteBuffers(8, buffers);
    GLuint vaos[] = {spriteVao_, lineVao_, emptyVao_, overlayVao_, gridVao_};
    glDeleteVertexArrays(5, vaos);
    GLuint texturesToFree[] = {fontTexture_, whiteTexture_};
    glDeleteTextures(2, texturesToFree);
    for (auto& [key, p] : lit_)
        if (p.id)
            glDeleteProgram(p.id);
    for (Program* p : {&shadowProgram_, &sky_, &skyOrtho_, &sprite_, &line_, &overlayProgram_,
                       &overlaySolid_, &layerWarp_, &cover_})
        if (p->id)
            glDeleteProgram(p->id);
}

bool GLRenderer::Compile(Program& program, const char* vs, const char* fs, std::string* error,
                         const std::string& defines) {
    auto stage = [&](GLenum type, const char* text) -> GLuint {
        // Defines go right after the #version line.
        std::string source = glapi::ShaderSource(text);
        size_t eol = source.find('\n');
        source.insert(eol == std::string::npos ? source.size() : eol + 1, defines);
        const char* src = source.c_str();
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error)
                *error = fmt::format("shader compile failed: {}", log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v)
        return false;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        if (error)
            *error = fmt::format("shader link failed: {}", log);
        glDeleteProgram(program.id);
        program.id = 0;
        return false;
    }
    return true;
}

void GLRenderer::Describe(Program& program, const char* vs, const char* fs, std::string defines) {
    program.vertex = vs;
    program.fragment = fs;
    program.defines = std::move(defines);
}

GLuint GLRenderer::Use(Program& program) {
    if (!program.id && !program.tried && program.vertex) {
        program.tried = true;
        std::string error;
        if (!Compile(program, program.vertex, program.fragment, &error, program.defines))
            Log::Error("renderer: {}", error);  // once; its draws are left out
    }
    glUseProgram(program.id);
    return program.id;
}

GLRenderer::Program& GLRenderer::Lit(unsigned variant) {
    auto it = lit_.find(variant);
    if (it != lit_.end())
        return it->second;
    std::string defines = fmt::format("#define SHADOW_MAPS {}\n#define SHADOW_TAPS {}\n",
                                      (variant & kTwoMaps)  ? 2
                                      : (variant & kOneMap) ? 1
                                                            : 0,
                                      (variant & kFourTaps) ? 4 : 1);
    if (variant & kBevel)
        defines += "#define BEVEL 1\n";
    if (variant & kFog)
        defines += "#define FOG 1\n";
    if (variant & kDissolve)
        defines += "#define DISSOLVE 1\n";
    if (variant & kVertexLight)
        defines += "#define VERTEX_LIGHT 1\n";
    Program& p = lit_[variant];
    std::string error;
    if (!Compile(p, glsl::kLitVertex, glsl::kLitFragment, &error, defines)) {
        // Every variant is built from the same source as the plain one that compiled at start,
        // so this is not expected; the plain program draws instead.
        Log::Error("renderer: lit variant {:#x}: {}", variant, error);
        lit_.erase(variant);
        return lit_.at(0u);
    }
    return p;
}

bool GLRenderer::Init(std::string* error) {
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
    // The plain lit program is built now, so a context that cannot run the shaders fails here
    // with its reason; the others are built when first drawn with.
    Program plainLit;
    if (!Compile(plainLit, glsl::kLitVertex, glsl::kLitFragment, error)) {
        if (error)
            Log::Error("renderer: {}", *error);
        return false;
    }
    lit_.emplace(0u, std::move(plainLit));
    Describe(shadowProgram_, glsl::kShadowVertex, glsl::kShadowFragment);
    Describe(sky_, glsl::kSkyVertex, glsl::kSkyFragment);
    Describe(skyOrtho_, glsl::kSkyVertex, glsl::kSkyFragment, "#define ORTHO 1\n");
    Describe(sprite_, glsl::kSpriteVertex, glsl::kSpriteFragment);
    Describe(line_, glsl::kLineVertex, glsl::kLineFragment);
    Describe(overlayProgram_, glsl::kOverlayVertex, glsl::kOverlayFragment);
    Describe(overlaySolid_, glsl::kOverlayVertex, glsl::kOverlayFragment, "#define SOLID 1\n");
    Describe(layerWarp_, glsl::kLayerVertex, glsl::kLayerFragment);
    Describe(cover_, glsl::kCoverVertex, glsl::kCoverFragment);

    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name ? name : "";
    device_ = display_.config().deviceClass.value_or(DeviceClassOf(rendererName));
    Log::Info("renderer: '{}', presets of a {}", rendererName, DeviceClassName(device_));
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    const int allowed = display_.config().msaa;
    maxSamples_ = std::max(1, allowed < 0 ? maxSamples_ : std::min(maxSamples_, allowed));

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);

    // Sprites: one unit quad, instanced.
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteQuadVbo_);
    glGenBuffers(1, &spriteInstanceVbo_);
    glBindVertexArray(spriteVao_);
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                          -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, spriteQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo_);
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteGpu),
                              reinterpret_cast<void*>(sizeof(float) * 4 * i));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 7, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 7,
                          reinterpret_cast<void*>(sizeof(float) * 3));

    glGenVertexArrays(1, &gridVao_);
    glGenBuffers(1, &gridVbo_);
    glGenBuffers(1, &gridIbo_);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));
    glBindVertexArray(0);

    // The font atlas, one channel, read as white with the glyph coverage as alpha. Once on the
    // GPU the atlas's own copy of the pixels is not needed.
    unsigned char* pixels = nullptr;
    int fw = 0, fh = 0;
    Fonts::Atlas()->GetTexDataAsAlpha8(&pixels, &fw, &fh);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glapi::UploadCoverageTexture(fw, fh, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    overlay_->SetFontTexture(reinterpret_cast<void*>(static_cast<uintptr_t>(fontTexture_)));
    overlay_->SetTextureResolver([this](const Texture& t) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(TextureFor(t)));
    });

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    overlay_->SetSolidTexture(reinterpret_cast<void*>(static_cast<uintptr_t>(whiteTexture_)));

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
    preset_ = RenderPreset::For(device_, quality_);
    MeshLibrary::SetLiveUpdates(liveMeshesBefore_ && !preset_.stillWater);
    samples_ = std::clamp(preset_.samples, 1, maxSamples_);
    if (lit_.count(0u))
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

void GLRenderer::DestroyTarget(Target& t) {
    if (t.fbo)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.textures) {
        GLuint texs[] = {t.color, t.depth};
        glDeleteTextures(2, texs);
    } else {
        GLuint rbs[] = {t.color, t.depth};
        glDeleteRenderbuffers(2, rbs);
    }
    t = Target();
}

void GLRenderer::CreateTarget(Target& t, int width, int height, int samples, bool textures) {
    DestroyTarget(t);
    t.width = width;
    t.height = height;
    t.textures = textures;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (textures) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        // An unsized format given BGRA pixels: the driver stores the texture in a window's own
        // byte order, so copies between the two are plain memory copies and one shader variant
        // draws into both.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, glapi::kTargetPixelFormat,
                     GL_UNSIGNED_BYTE, nullptr);
        // Read texel for pixel (a warp moves a picture by a few pixels: a filtered read would
        // cost a software rasterizer four times as much for no visible gain).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth,
                               0);
    } else {
        const GLsizei s = samples > 1 ? samples : 0;
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depth);
    }
}

void GLRenderer::CreateColorTarget(Target& t, int width, int height) {
    DestroyTarget(t);
    t.width = width;
    t.height = height;
    t.textures = true;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Stored as the layer is (see CreateTarget), so copies are plain memory copies.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, glapi::kTargetPixelFormat,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        DestroyTarget(t);
}

void GLRenderer::DestroyShadowMap(ShadowMap& map) {
    if (map.fbo)
        glDeleteFramebuffers(1, &map.fbo);
    if (map.texture)
        glDeleteTextures(1, &map.texture);
    map = ShadowMap();
}

void GLRenderer::CreateShadowMap(ShadowMap& map, int size) {
    DestroyShadowMap(map);
    if (size <= 0)
        return;
    map.size = size;
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map reads as the far plane: lit.
    glapi::ClampShadowMap();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    glapi::DrawNoColour();
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("renderer: shadow map target is incomplete, drawing without shadows");
        DestroyShadowMap(map);
    }
}

void GLRenderer::DestroyTargets() {
    DestroyTarget(frame_);
    DestroyTarget(dimmed_);
    dimmedValid_ = false;
    DestroyTarget(scene_);
    DestroyTarget(layer_);
    DestroyShadowMap(shadow_);
    DestroyShadowMap(movingShadow_);
    DestroyShadowMap(litShadow_);
    layerValid_ = false;
    gridWidth_ = gridHeight_ = 0;
}

void GLRenderer::CreateTargets() {
    DestroyTargets();
    if (display_offscreen_) {
        CreateTarget(frame_, width_, height_, 1, true);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: frame target {}x{} is incomplete", width_, height_);
    }
    auto scaled = [&](float scale, int size) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    };
    // The scene target holds the largest 3D pass that cannot go straight into the frame (one
    // needed only while the camera turns is made when it first does).
    const float sceneScale =
        samples_ > 1 || preset_.resolutionScale < 1.0f ? preset_.resolutionScale : 0.0f;
    if (sceneScale > 0.0f) {
        CreateTarget(scene_, scaled(sceneScale, width_), scaled(sceneScale, height_), samples_,
                     samples_ == 1);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: {}x multisampled target is not supported, drawing without",
                         samples_);
            samples_ = 1;
            maxSamples_ = 1;
            CreateTargets();
            return;
        }
    }
    // A window's back buffer is stored top row first: a layer copied straight into it is kept
    // the same way up, so the copy is row for row.
    layerFlipped_ = !display_offscreen_ && samples_ == 1 && preset_.resolutionScale >= 1.0f;
    if (preset_.staticLayer) {
        CreateTarget(layer_, scaled(preset_.resolutionScale, width_),
                     scaled(preset_.resolutionScale, height_), 1, true);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: static layer target is incomplete, drawing without it");
            DestroyTarget(layer_);
        }
    }
    if (layer_.fbo && layer_.width == width_ && layer_.height == height_ && samples_ == 1)
        CreateColorTarget(dimmed_, width_, height_);
    CreateShadowMap(shadow_, preset_.shadowSize);
    if (preset_.shadowSize > 0) {
        CreateShadowMap(litShadow_, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, litShadow_.fbo);
        glDepthMask(GL_TRUE);
        glapi::ClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);  // the far plane: lit
        litShadow_.valid = true;
    }
    if (preset_.staticLayer && preset_.shadowSize > 0 && preset_.movingShadowSize > 0)
        CreateShadowMap(movingShadow_, preset_.movingShadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    frameOpen_ = false;
}

const std::vector<uint32_t>& GLRenderer::ChunkIndices(const MeshData& data,
                                                      std::vector<GpuMesh::Chunk>& chunks) {
    chunks.clear();
    const size_t triangles = data.indices.size() / 3;
    if (triangles <= kChunkAbove)
        return data.indices;
    // Bucket the triangles by their centres on a grid over the mesh's two widest axes.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 size = hi - lo;
    int a = 0, b = 1;
    if (size.z > size[a] || size.z > size[b])
        (size.x < size.y ? a : b) = 2;
    // Patches about as wide as they are long: a long, narrow river is cut along its length.
    const float patches = static_cast<float>(triangles) / static_cast<float>(kChunkTriangles);
    const float ratio = std::max(size[a], 1e-3f) / std::max(size[b], 1e-3f);
    const int sideA = std::clamp(static_cast<int>(std::lround(std::sqrt(patches * ratio))), 1, 64);
    const int sideB =
        std::clamp(static_cast<int>(std::lround(patches / static_cast<float>(sideA))), 1, 64);
    auto cell = [&](float v, int axis, int sides) {
        const float t = size[axis] > 0.0f ? (v - lo[axis]) / size[axis] : 0.0f;
        return std::clamp(static_cast<int>(t * static_cast<float>(sides)), 0, sides - 1);
    };
    std::vector<std::vector<uint32_t>> buckets(static_cast<size_t>(sideA * sideB));
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* tri = &data.indices[t * 3];
        glm::vec3 c(0.0f);
        for (int k = 0; k < 3; ++k)
            c += data.vertices[tri[k]].position;
        c /= 3.0f;
        std::vector<uint32_t>& bucket =
            buckets[static_cast<size_t>(cell(c[a], a, sideA) * sideB + cell(c[b], b, sideB))];
        bucket.insert(bucket.end(), tri, tri + 3);
    }
    chunkScratch_.clear();
    for (const std::vector<uint32_t>& bucket : buckets) {
        if (bucket.empty())
            continue;
        GpuMesh::Chunk chunk;
        chunk.first = static_cast<int>(chunkScratch_.size());
        chunk.count = static_cast<int>(bucket.size());
        glm::vec3 clo(1e30f), chi(-1e30f);
        for (uint32_t i : bucket) {
            clo = glm::min(clo, data.vertices[i].position);
            chi = glm::max(chi, data.vertices[i].position);
        }
        chunk.centre = (clo + chi) * 0.5f;
        chunk.radius = glm::length(chi - clo) * 0.5f;
        chunks.push_back(chunk);
        chunkScratch_.insert(chunkScratch_.end(), bucket.begin(), bucket.end());
    }
    return chunkScratch_;
}

GLRenderer::GpuMesh* GLRenderer::MeshFor(MeshId id) {
    const MeshData* data = MeshLibrary::Get(id);
    if (!data || data->indices.empty())
        return nullptr;
    if (static_cast<size_t>(id) >= meshes_.size())
        meshes_.resize(static_cast<size_t>(id) + 1);
    GpuMesh& m = meshes_[static_cast<size_t>(id)];
    uint32_t version = MeshLibrary::Version(id);
    if (m.vao && m.version == version)
        return &m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    if (m.version != 0 && m.sourceIndices == data->indices) {
        // Same triangles, moved vertices: the patches keep their triangles, their spheres move.
        for (GpuMesh::Chunk& chunk : m.chunks) {
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int k = chunk.first; k < chunk.first + chunk.count; ++k) {
                const glm::vec3& p =
                    data->vertices[m.chunkedIndices[static_cast<size_t>(k)]].position;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            chunk.centre = (lo + hi) * 0.5f;
            chunk.radius = glm::length(hi - lo) * 0.5f;
        }
    } else {
        const std::vector<uint32_t>& indices = ChunkIndices(*data, m.chunks);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        m.sourceIndices = data->indices;
        m.chunkedIndices = m.chunks.empty() ? std::vector<uint32_t>() : indices;
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    for (GLuint i = 3; i <= 9; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data->indices.size());
    m.version = version;
    m.doubleSided = data->doubleSided;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : data->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m.lo = lo;
    m.hi = hi;
    m.centre = (lo + hi) * 0.5f;
    m.radius = glm::length(hi - lo) * 0.5f;
    return &m;
}

GLuint GLRenderer::TextureFor(const Texture& texture) {
    GpuTexture& t = textures_[texture.id()];
    t.lastUsed = frameCount_;
    if (t.id && t.version == texture.version() + 1)
        return t.id;
    if (!t.id)
        glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = texture.version() + 1;  // 0 means "never uploaded"
    return t.id;
}

void GLRenderer::Count(int indexCount, int instances) {
    ++counting_.drawCalls;
    counting_.triangles += indexCount / 3 * instances;
    counting_.instances += instances;
}

void GLRenderer::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity_)
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GLRenderer::BindInstanceAttributes(GpuMesh& mesh, size_t firstInstance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t base = firstInstance * sizeof(Instance);
    for (GLuint i = 0; i < 7; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + sizeof(float) * 4 * i));
}

void GLRenderer::BeginFrame() {
    display_.MakeCurrent();
    ++frameCount_;
    counting_ = {};
    sceneDrawn_ = false;
    layerUnder_ = false;
    // Free textures that have not been drawn for a while (their owners are likely gone).
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameCount_ - it->second.lastUsed > kTextureKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    glViewport(0, 0, width_, height_);
    frameOpen_ = true;
}

void GLRenderer::ClearOutputIfBlank() {
    if (sceneDrawn_)
        return;
    // Nothing 3D this frame: the overlay goes over black.
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneDrawn_ = true;
}

bool GLRenderer::Casts(const RenderFrame& frame, const MeshInstance& m) const {
    // Only what the main camera's layers hold casts: the next-piece preview far off to the side
    // would otherwise stretch the maps over half the world.
    return m.castsShadows && Visible(shadowMask_, m.layer) && Alpha(m.material) >= 0.5f &&
           DissolveProgress(m.material, frame.time) <= 0.5f;
}

void GLRenderer::Classify(const RenderFrame& frame, unsigned mainMask) {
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
        if (!(m.isStatic || m.reshapesInPlace) || IsDissolving(m.material) ||
            Alpha(m.material) < kLayerAlpha || !Visible(mainMask, m.layer) ||
            !MeshLibrary::Get(m.mesh))
            continue;
        static_.push_back(i);
        // What reshapes in place is known by where it stands: a new shape does not make it
        // another instance (the layer redraws it now and then).
        looks_[i] = LookOf(m, m.isStatic);
        frameLooks_.push_back(looks_[i]);
    }
    std::sort(frameLooks_.begin(), frameLooks_.end());
}

uint64_t GLRenderer::LayerKey(const RenderFrame& frame, const RenderCamera& camera) const {
    KeyHash h;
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
    h.Word(static_cast<uint64_t>(layer_.width) << 32 | static_cast<uint64_t>(layer_.height));
    h.Word(static_cast<uint64_t>(quality_) << 8 | static_cast<uint64_t>(device_));
    return h.h;
}

GLRenderer::LayerUse GLRenderer::PlanLayer(const RenderFrame& frame, const RenderCamera& camera) {
    const glm::mat4& view = camera.view;
    frameKey_ = LayerKey(frame, camera);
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
    // warp follows without the parallax a shifted copy would show.
    const glm::vec3 eyeStep =
        haveLastView_ ? glm::vec3(glm::inverse(view)[3]) - glm::vec3(glm::inverse(lastView_)[3])
                      : glm::vec3(0.0f);
    const bool jitter = std::abs(eyeStep.x) + std::abs(eyeStep.z) > 1e-5f;
    LayerUse use = LayerUse::Full;
    if (layerUsable_ && ViewsWithin(layerView_, view, kSameMove, kSameAngle)) {
        use = stale && still ? LayerUse::Build : LayerUse::Copy;
    } else if (layerUsable_ && preset_.reprojectLayer &&
               ViewsWithin(layerView_, view, kWarpMove, kWarpAngle)) {
        use = still                                                             ? LayerUse::Build
              : jitter && ViewsWithin(layerView_, view, kShiftMove, kSameAngle) ? LayerUse::Shift
                                                                                : LayerUse::Warp;
    } else if (still || (preset_.reprojectLayer && slow &&
                         frameCount_ - layerBuiltFrame_ >= kMovingRebuildFrames)) {
        use = LayerUse::Build;
    }
    cameraMoving_ = !still;
    lastView_ = view;
    haveLastView_ = true;
    if (use == LayerUse::Build) {
        layerLooks_ = frameLooks_;
        mapLooks_ = frameLooks_;
        appendedCasters_ = 0;
        extras_.clear();
        layerUsable_ = true;
    }
    // New static instances are drawn into the layer where it stands (copied as it is this
    // frame), their shadows on it baked in there; on moving receivers they are cast by the
    // moving map until the layer is built again.
    appendExtras_ = use == LayerUse::Copy && !extras_.empty();
    // Which instances the layer holds, and whose shadows the static map holds.
    const bool allInLayer = use == LayerUse::Build || (same && !appendExtras_);
    const bool allInMap = use == LayerUse::Build || (same && mapLooks_ == layerLooks_);
    if (layerUsable_ && allInLayer && allInMap) {
        for (size_t i : static_) {
            inStaticMap_[i] = 1;
            inLayer_[i] = use != LayerUse::Full ? 1 : 0;
        }
    } else if (layerUsable_)
        for (size_t i : static_) {
            if (std::binary_search(mapLooks_.begin(), mapLooks_.end(), looks_[i]))
                inStaticMap_[i] = 1;
            if (use != LayerUse::Full &&
                (appendExtras_ ||
                 std::binary_search(layerLooks_.begin(), layerLooks_.end(), looks_[i])))
                inLayer_[i] = 1;
        }
    return use;
}

void GLRenderer::DrawIntoLayer(const RenderFrame& frame, const std::vector<size_t>& meshes,
                               const glm::mat4& view, const glm::mat4& viewProj,
                               const glm::vec3& cameraPos, bool mirrored, const RenderCamera* sky) {
    DrawMeshes(frame, meshes, view, viewProj, cameraPos, mirrored, false, true, nullptr);
    if (sky)
        DrawSky(frame, *sky, viewProj, layerFlipped_);
}

void GLRenderer::AddStaticBoxes(const RenderFrame& frame, const std::vector<size_t>& meshes) {
    for (size_t i : meshes)
        if (const GpuMesh* mesh = MeshFor(frame.meshes[i].mesh))
            staticBoxes_.push_back(WorldBox(*mesh, frame.meshes[i].world));
}

ShadowVolumes::Box GLRenderer::WorldBox(const GpuMesh& mesh, const glm::mat4& world) {
    const glm::vec3 c(world * glm::vec4((mesh.lo + mesh.hi) * 0.5f, 1.0f));
    const glm::vec3 e = (mesh.hi - mesh.lo) * 0.5f;
    const glm::vec3 h = glm::abs(glm::vec3(world[0])) * e.x + glm::abs(glm::vec3(world[1])) * e.y +
                        glm::abs(glm::vec3(world[2])) * e.z;
    return {c - h, c + h};
}

void GLRenderer::NoteReshaping(const RenderFrame& frame, const std::vector<size_t>& meshes) {
    for (size_t i : meshes) {
        const MeshInstance& m = frame.meshes[i];
        if (!m.isStatic)
            reshaping_.push_back({looks_[i], m.mesh, MeshLibrary::Version(m.mesh), frameCount_});
    }
}

void GLRenderer::RepaintReshaped(const RenderFrame& frame, const RenderCamera& camera) {
    // Where the due ones stand in the layer, as one rectangle.
    const glm::mat4 viewProj = layerProj_ * layerView_;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool due = false;
    for (Reshaping& r : reshaping_) {
        if (MeshLibrary::Version(r.mesh) == r.drawn || frameCount_ - r.painted < kRepaintFrames)
            continue;
        for (size_t i : static_) {
            if (looks_[i] != r.look || !inLayer_[i])
                continue;
            const GpuMesh* mesh = MeshFor(r.mesh);
            if (!mesh)
                break;
            const ShadowVolumes::Box b = WorldBox(*mesh, frame.meshes[i].world);
            for (int k = 0; k < 8; ++k) {
                const glm::vec4 clip =
                    viewProj * glm::vec4((k & 1) ? b.hi.x : b.lo.x, (k & 2) ? b.hi.y : b.lo.y,
                                         (k & 4) ? b.hi.z : b.lo.z, 1.0f);
                if (clip.w <= 1e-4f) {
                    x0 = y0 = -1e30f;  // reaches behind the camera: all of it
                    x1 = y1 = 1e30f;
                    break;
                }
                const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(layer_.width);
                const float sy =
                    (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(layer_.height);
                x0 = std::min(x0, sx);
                y0 = std::min(y0, sy);
                x1 = std::max(x1, sx);
                y1 = std::max(y1, sy);
            }
            break;
        }
        r.drawn = MeshLibrary::Version(r.mesh);
        r.painted = frameCount_;
        due = true;
    }
    if (!due)
        return;
    // Clamped before turning into whole pixels ("all of it" is a huge box).
    const float fw = static_cast<float>(layer_.width), fh = static_cast<float>(layer_.height);
    const int ix0 = static_cast<int>(std::clamp(std::floor(x0) - 1.0f, 0.0f, fw));
    const int iy0 = static_cast<int>(std::clamp(std::floor(y0) - 1.0f, 0.0f, fh));
    const int ix1 = static_cast<int>(std::clamp(std::ceil(x1) + 1.0f, 0.0f, fw));
    const int iy1 = static_cast<int>(std::clamp(std::ceil(y1) + 1.0f, 0.0f, fh));
    if (ix1 <= ix0 || iy1 <= iy0)
        return;
    // Where such a surface is in front (its stencil mark), its depth goes back to the far plane;
    // then the surfaces are drawn in their new shapes, behind whatever stands before them.
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
    glViewport(0, 0, layer_.width, layer_.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(ix0, iy0, ix1 - ix0, iy1 - iy0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, kReshapeBit, kReshapeBit);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Use(sky_);  // a triangle at the far plane
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    std::vector<size_t>& list = opaqueScratch_;
    list.clear();
    for (size_t i : static_)
        if (inLayer_[i] && frame.meshes[i].reshapesInPlace && !frame.meshes[i].isStatic)
            list.push_back(i);
    const glm::vec3 cameraPos(glm::inverse(layerView_)[3]);
    const bool mirrored = (glm::determinant(glm::mat3(layerView_)) < 0.0f) != layerFlipped_;
    DrawMeshes(frame, list, layerView_, viewProj, cameraPos, mirrored, false, true, nullptr);
    glDisable(GL_SCISSOR_TEST);
    ++counting_.layerAppends;
    // The kept dimmed frame is stale only there (in the frame's rows, counted from the bottom).
    const int fy0 = layerFlipped_ ? layer_.height - iy1 : iy0;
    const int fy1 = layerFlipped_ ? layer_.height - iy0 : iy1;
    const glm::ivec4 box{ix0, fy0, ix1, fy1};
    if (dimmedStale_.z <= dimmedStale_.x || dimmedStale_.w <= dimmedStale_.y)
        dimmedStale_ = box;
    else
        dimmedStale_ = {std::min(dimmedStale_.x, box.x), std::min(dimmedStale_.y, box.y),
                        std::max(dimmedStale_.z, box.z), std::max(dimmedStale_.w, box.w)};
    (void)camera;
    glBindFramebuffer(GL_FRAMEBUFFER, separateScene_ ? scene_.fbo : OutputFbo());
}

void GLRenderer::AppendToLayer(const RenderFrame& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
    glViewport(0, 0, layer_.width, layer_.height);
    glDisable(GL_SCISSOR_TEST);
    const glm::mat4 viewProj = layerProj_ * layerView_;
    const glm::vec3 cameraPos(glm::inverse(layerView_)[3]);
    const bool mirrored = (glm::determinant(glm::mat3(layerView_)) < 0.0f) != layerFlipped_;
    DrawIntoLayer(frame, extras_, layerView_, viewProj, cameraPos, mirrored, nullptr);
    // Their shadows on what the layer already holds, baked in: where their volumes mark, the
    // layer's direct light (alpha) is taken away (the blend reads only the layer itself).
    glm::ivec4 rect;
    if (shadow_.fbo && DrawShadowVolumes(frame, extras_, viewProj, cameraPos, mirrored, 0, 0,
                                         layer_.width, layer_.height, rect)) {
        DarkenMarked(frame);
        glDisable(GL_SCISSOR_TEST);
    }
    AddStaticBoxes(frame, extras_);
    NoteReshaping(frame, extras_);
    for (size_t i : extras_) {
        layerLooks_.insert(std::upper_bound(layerLooks_.begin(), layerLooks_.end(), looks_[i]),
                           looks_[i]);
        if (Casts(frame, frame.meshes[i]))
            ++appendedCasters_;
    }
    ++counting_.layerAppends;
    ++layerVersion_;
    glBindFramebuffer(GL_FRAMEBUFFER, separateScene_ ? scene_.fbo : OutputFbo());
}

bool GLRenderer::RenderShadow(ShadowMap& map, const RenderFrame& frame,
                              const std::vector<size_t>& casters, float reach) {
    map.valid = false;
    if (casters.empty() || !map.fbo)
        return false;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i : casters) {
        const MeshInstance& m = frame.meshes[i];
        const glm::vec3 p(m.world[3]);
        const float r =
            0.5f * (glm::length(glm::vec3(m.world[0])) + glm::length(glm::vec3(m.world[1])) +
                    glm::length(glm::vec3(m.world[2])));
        lo = glm::min(lo, p - glm::vec3(r));
        hi = glm::max(hi, p + glm::vec3(r));
    }
    if (reach <= 0.0f && frame.light.shadowCentre && frame.light.shadowRadius > 0.0f) {
        lo = *frame.light.shadowCentre - glm::vec3(frame.light.shadowRadius);
        hi = *frame.light.shadowCentre + glm::vec3(frame.light.shadowRadius);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    const glm::vec3 dir = glm::length(frame.light.direction) > 0.0f
                              ? glm::normalize(frame.light.direction)
                              : glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 up =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 lightView = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // Fit the map to the casters' box as the light sees it, in whole world units (so the texel
    // size rarely changes) and snapped to whole texels (so shadows do not shimmer).
    glm::vec3 llo(1e30f), lhi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const glm::vec3 p(lightView * glm::vec4(corner, 1.0f));
        llo = glm::min(llo, p);
        lhi = glm::max(lhi, p);
    }
    // Eye-space z is negative ahead: the far side of the casters is llo.z; reach goes past it.
    llo.z -= std::max(reach, 0.0f);
    const float extent = std::ceil(std::max(lhi.x - llo.x, lhi.y - llo.y) + 0.5f);
    const float texel = extent / static_cast<float>(map.size);
    glm::vec2 mid((llo.x + lhi.x) * 0.5f, (llo.y + lhi.y) * 0.5f);
    mid = glm::floor(mid / texel) * texel;
    const float zNear = std::max(0.01f, -lhi.z - 1.0f), zFar = -llo.z + 1.0f;
    const glm::mat4 lightProj =
        glm::ortho(mid.x - extent * 0.5f, mid.x + extent * 0.5f, mid.y - extent * 0.5f,
                   mid.y + extent * 0.5f, zNear, zFar);
    const glm::mat4 lightViewProj = lightProj * lightView;
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    map.matrix = bias * lightViewProj;
    map.lightView = lightView;
    map.lo = glm::vec3(mid.x - extent * 0.5f, mid.y - extent * 0.5f, -zFar);
    map.hi = glm::vec3(mid.x + extent * 0.5f, mid.y + extent * 0.5f, -zNear);
    map.bias = kShadowBiasWorld / (zFar - zNear);

    std::vector<DrawItem>& order = listScratch_;
    order.clear();
    for (size_t i : casters)
        order.emplace_back(frame.meshes[i].mesh, i);
    std::stable_sort(order.begin(), order.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.first < b.first; });
    scratch_.clear();
    for (auto& [mesh, i] : order) {
        Instance inst{};
        Fill(inst.model, frame.meshes[i].world);
        scratch_.push_back(inst);
    }
    for (auto& [mesh, i] : order)
        MeshFor(mesh);
    UploadInstances(scratch_);

    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, map.size, map.size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only back faces go into the map (the light view is not mirrored, so meshes keep their
    // counter-clockwise fronts): half the fragments, and no acne on lit faces.
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    Use(shadowProgram_);
    glUniformMatrix4fv(shadowProgram_.U("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    size_t start = 0;
    while (start < order.size()) {
        size_t end = start;
        while (end < order.size() && order[end].first == order[start].first)
            ++end;
        if (GpuMesh* mesh = MeshFor(order[start].first)) {
            if (mesh->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            BindInstanceAttributes(*mesh, start);
            const int count = static_cast<int>(end - start);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    count);
            Count(mesh->indexCount, count);
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    map.valid = true;
    return true;
}

void GLRenderer::DrawShadows(const RenderFrame& frame) {
    staticMapInUse_ = false;
    movingCasters_.clear();
    movingShadow_.valid = false;
    if (!shadow_.fbo || !frame.light.shadows) {
        shadow_.valid = false;
        return;
    }
    std::vector<size_t> casters, moving;
    if (!preset_.staticLayer) {
        // One map of every caster, every frame.
        for (size_t i = 0; i < frame.meshes.size(); ++i)
            if (MeshLibrary::Get(frame.meshes[i].mesh) && Casts(frame, frame.meshes[i]))
                casters.push_back(i);
        RenderShadow(shadow_, frame, casters, 0.0f);
        return;
    }
    // The static map holds the layer's casters and is drawn with the layer; everything else
    // casts into the small map of what moves, each frame.
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!MeshLibrary::Get(m.mesh) || !Casts(frame, m))
            continue;
        (inStaticMap_[i] ? casters : moving).push_back(i);
    }
    // Shadows of what the layer holds are in it (the static map's, or baked when appended):
    // the rest cast volumes over it each frame, when the preset draws moving shadows at all.
    if (movingShadow_.fbo)
        for (size_t i : moving)
            if (!inLayer_[i])
                movingCasters_.push_back(i);
    if (layerUse_ == LayerUse::Build) {
        RenderShadow(shadow_, frame, casters, 0.0f);
    }
    staticMapInUse_ = layerUsable_ && shadow_.valid;
    if (movingShadow_.fbo && !moving.empty()) {
        // Far enough along the light for the shadows of the falling piece to reach the floor of
        // the well and what stands around it.
        RenderShadow(movingShadow_, frame, moving, 24.0f);
    }
}

void GLRenderer::BindSceneTarget() {
    const float scale = layerUse_ == LayerUse::Full && cameraMoving_
                            ? std::min(preset_.motionScale, preset_.resolutionScale)
                            : preset_.resolutionScale;
    drawWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    drawHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    if ((samples_ > 1 || scale < 1.0f) && !scene_.fbo) {
        CreateTarget(scene_, drawWidth_, drawHeight_, samples_, false);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            DestroyTarget(scene_);
    }
    separateScene_ = (samples_ > 1 || scale < 1.0f) && scene_.fbo;
    if (separateScene_) {
        drawWidth_ = std::min(drawWidth_, scene_.width);
        drawHeight_ = std::min(drawHeight_, scene_.height);
    } else {
        drawWidth_ = width_;
        drawHeight_ = height_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, separateScene_ ? scene_.fbo : OutputFbo());
    glViewport(0, 0, drawWidth_, drawHeight_);
}

void GLRenderer::Draw(const RenderFrame& frame) {
    if (!frameOpen_)
        BeginFrame();
    cameraOrder_.resize(frame.cameras.size());
    std::iota(cameraOrder_.begin(), cameraOrder_.end(), size_t{0});
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(), [&](size_t a, size_t b) {
        return frame.cameras[a].order < frame.cameras[b].order;
    });
    // The main camera, the one that may start from the static layer: the first to draw, over
    // the whole screen, clearing it.
    long main = -1;
    if (layer_.fbo && !cameraOrder_.empty()) {
        const RenderCamera& first = frame.cameras[cameraOrder_[0]];
        if (FullViewport(first) && (first.clear == RenderCamera::Clear::Sky ||
                                    first.clear == RenderCamera::Clear::SolidColor))
            main = static_cast<long>(cameraOrder_[0]);
    }
    // The layers the shadows are for: the first camera's (the main one).
    shadowMask_ = cameraOrder_.empty() ? ~0u : frame.cameras[cameraOrder_[0]].layerMask;
    Classify(frame, main >= 0 ? frame.cameras[static_cast<size_t>(main)].layerMask : 0u);
    layerUse_ =
        main >= 0 ? PlanLayer(frame, frame.cameras[static_cast<size_t>(main)]) : LayerUse::None;
    // Cleared by whatever draws more than the layer's copy this frame where it cannot be
    // bounded; what can be is kept in extraRects_.
    layerUnder_ = layerUse_ == LayerUse::Copy;
    extraRects_.clear();
    switch (layerUse_) {
        case LayerUse::Copy:
            ++counting_.layerCopies;
            break;
        case LayerUse::Warp:
        case LayerUse::Shift:
            ++counting_.layerWarps;
            break;
        case LayerUse::Build:
            ++counting_.layerBuilds;
            break;
        case LayerUse::Full:
            ++counting_.fullDraws;
            break;
        case LayerUse::None:
            break;
    }
    // Meshes are uploaded before any target is bound (uploads change vertex array bindings).
    for (const MeshInstance& m : frame.meshes)
        MeshFor(m.mesh);
    DrawShadows(frame);
    BindSceneTarget();
    for (size_t c : cameraOrder_)
        DrawCamera(frame, frame.cameras[c], static_cast<long>(c) == main);
    glDisable(GL_SCISSOR_TEST);
    sceneDirty_ = separateScene_;
    sceneDrawn_ = true;
    ResolveScene();
}

void GLRenderer::ResolveScene() {
    if (!separateScene_ || !sceneDirty_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, OutputFbo());
    const bool scaled = drawWidth_ != width_ || drawHeight_ != height_;
    if (samples_ > 1 && scaled) {
        // A multisampled source can only be resolved at its own size.
        Log::Warning("renderer: scaled multisampled target, skipping resolve");
    } else {
        glBlitFramebuffer(0, 0, drawWidth_, drawHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    sceneDirty_ = false;
}

void GLRenderer::SetLitUniforms(Program& lit, const RenderFrame& frame, const glm::mat4& viewProj,
                                const glm::vec3& cameraPos, const ShadowMap* map0,
                                const ShadowMap* map1) {
    Use(lit);
    glUniformMatrix4fv(lit.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 dir = glm::length(frame.light.direction) > 0.0f
                              ? glm::normalize(frame.light.direction)
                              : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(lit.U("uLightDir"), 1, glm::value_ptr(dir));
    const glm::vec3 lightColor = frame.light.color * frame.light.intensity;
    glUniform3fv(lit.U("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(lit.U("uAmbient"), 1, glm::value_ptr(frame.light.ambient));
    glUniform3fv(lit.U("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1f(lit.U("uTime"), frame.time);
    glUniform3f(lit.U("uFog"), frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
    glUniform3fv(lit.U("uFogColor"), 1, glm::value_ptr(frame.fogColor));
    glm::mat4 matrices[2] = {map0 ? map0->matrix : glm::mat4(1.0f),
                             map1 ? map1->matrix : glm::mat4(1.0f)};
    glUniformMatrix4fv(lit.U("uShadowMatrix"), 2, GL_FALSE, glm::value_ptr(matrices[0]));
    auto texel = [](const ShadowMap* m) { return m ? 1.0f / static_cast<float>(m->size) : 0.0f; };
    glUniform4f(lit.U("uShadowTexel"), texel(map0), texel(map0), texel(map1), texel(map1));
    glUniform2f(lit.U("uShadowBias"), map0 ? map0->bias : 0.0f, map1 ? map1->bias : 0.0f);
    glUniform1i(lit.U("uShadowMap0"), 0);
    glUniform1i(lit.U("uShadowMap1"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, map1 ? map1->texture : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, map0 ? map0->texture : 0);
}

void GLRenderer::DrawSky(const RenderFrame& frame, const RenderCamera& camera,
                         const glm::mat4& viewProj, bool upsideDown) {
    // At the far plane, behind everything drawn: only uncovered pixels pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const bool ortho = camera.projection ? (*camera.projection)[3][3] == 1.0f : camera.orthographic;
    Program& sky = ortho ? skyOrtho_ : sky_;
    Use(sky);
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.U("uTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform3fv(sky.U("uHorizon"), 1, glm::value_ptr(frame.skyHorizon));
    glUniform1f(sky.U("uUpSign"), upsideDown ? -1.0f : 1.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3, 1);
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawMeshes(const RenderFrame& frame, const std::vector<size_t>& meshes,
                            const glm::mat4& view, const glm::mat4& viewProj,
                            const glm::vec3& cameraPos, bool mirrored, bool blended, bool layerOut,
                            const glm::vec4* planes) {
    if (meshes.empty())
        return;
    // Run key: mesh * 2 + dissolving. Opaque runs go front to back within a mesh, so hidden
    // fragments fail the depth test early; blended ones back to front.
    std::vector<DrawItem>& list = listScratch_;
    list.clear();
    distance_.resize(frame.meshes.size());
    for (size_t i : meshes) {
        const MeshInstance& m = frame.meshes[i];
        list.emplace_back(m.mesh * 2 + (IsDissolving(m.material) ? 1 : 0), i);
        distance_[i] = -(view * m.world[3]).z;
    }
    if (blended)
        std::stable_sort(list.begin(), list.end(), [&](const DrawItem& a, const DrawItem& b) {
            return distance_[a.second] > distance_[b.second];
        });
    else
        std::sort(list.begin(), list.end(), [&](const DrawItem& a, const DrawItem& b) {
            if (a.first != b.first)
                return a.first < b.first;
            if (distance_[a.second] != distance_[b.second])
                return distance_[a.second] < distance_[b.second];
            return a.second < b.second;
        });

    scratch_.clear();
    scratch_.reserve(list.size());
    for (auto& [key, i] : list) {
        const MeshInstance& m = frame.meshes[i];
        Instance inst{};
        Fill(inst.model, m.world);
        inst.color[0] = m.material.baseColor.r;
        inst.color[1] = m.material.baseColor.g;
        inst.color[2] = m.material.baseColor.b;
        inst.color[3] = Alpha(m.material);
        inst.emission[0] = m.material.emission.r;
        inst.emission[1] = m.material.emission.g;
        inst.emission[2] = m.material.emission.b;
        inst.emission[3] = m.material.appearFxTime;
        const MeshData* data = MeshLibrary::Get(m.mesh);
        inst.params[0] = m.material.bevel && data && data->unitBox ? 1.0f : 0.0f;
        inst.params[1] = m.receivesShadows ? 1.0f : 0.0f;
        inst.params[2] = m.material.unlit ? 1.0f : 0.0f;
        inst.params[3] = IsDissolving(m.material) ? 1.0f : 0.0f;
        scratch_.push_back(inst);
    }
    UploadInstances(scratch_);

    // Shadow maps: the layer sees only its own casters; everything else sees both maps. A map
    // with nothing in it this frame is stood in for by one that reads lit everywhere, so the
    // layer and what moves over it are drawn by one and the same shader variant (each new one
    // costs a software rasterizer a compile).
    const ShadowMap* map0 = nullptr;
    const ShadowMap* map1 = nullptr;
    if (shadow_.fbo && frame.light.shadows) {
        map0 = (preset_.staticLayer ? staticMapInUse_ : shadow_.valid) ? &shadow_ : &litShadow_;
        if (movingShadow_.fbo)
            map1 = movingShadow_.valid && !layerOut ? &movingShadow_ : &litShadow_;
    }
    unsigned variant = map1 ? kTwoMaps : map0 ? kOneMap : 0u;
    if (variant && preset_.shadowTaps >= 4)
        variant |= kFourTaps;
    if (preset_.bevel)
        variant |= kBevel;
    if (frame.fog)
        variant |= kFog;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    // With a static layer every lit draw marks in the stencil's top bit whether the surface it
    // leaves in front reshapes in place, so the layer can redraw just those pixels; into the
    // window too, so the layer's draws and these share one shader variant.
    const bool mark = preset_.staticLayer;
    if (mark) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(kReshapeBit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    Program* current = nullptr;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = start;
        while (end < list.size() && list[end].first == list[start].first)
            ++end;
        const bool dissolving = (list[start].first & 1) != 0;
        const MeshData* data = MeshLibrary::Get(list[start].first / 2);
        const bool vertexLight =
            preset_.vertexLitSurfaces && !layerOut && data && !data->unitBox && !dissolving;
        // Large surfaces lit per vertex read the soft shadows with one tap too.
        Program* program = &Lit((variant & ~(vertexLight ? kBevel | kFourTaps : 0u)) |
                                (dissolving ? kDissolve : 0u) | (vertexLight ? kVertexLight : 0u));
        if (mark) {
            const MeshInstance& first = frame.meshes[list[start].second];
            glStencilFunc(GL_ALWAYS, first.reshapesInPlace && !first.isStatic ? kReshapeBit : 0,
                          kReshapeBit);
        }
        if (program != current) {
            SetLitUniforms(*program, frame, viewProj, cameraPos, map0, map1);
            current = program;
        }
        if (GpuMesh* mesh = MeshFor(list[start].first / 2)) {
            // Flat meshes (marks, tiles) often lie on a cube's face: pull them forward.
            if (mesh->doubleSided) {
                glDisable(GL_CULL_FACE);
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -4.0f);
            } else {
                // Dissolving shells show their inside through the holes.
                if (dissolving)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            BindInstanceAttributes(*mesh, start);
            const int count = static_cast<int>(end - start);
            if (planes && count == 1 && !mesh->chunks.empty()) {
                // One large mesh: only its patches in view.
                const glm::mat4& world = frame.meshes[list[start].second].world;
                const float scale =
                    std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                              glm::length(glm::vec3(world[2]))});
                for (const GpuMesh::Chunk& chunk : mesh->chunks) {
                    const glm::vec3 c(world * glm::vec4(chunk.centre, 1.0f));
                    bool inside = true;
                    for (int k = 0; k < 6 && inside; ++k)
                        inside = glm::dot(glm::vec3(planes[k]), c) + planes[k].w >=
                                 -chunk.radius * scale;
                    if (!inside)
                        continue;
                    glDrawElementsInstanced(
                        GL_TRIANGLES, chunk.count, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<size_t>(chunk.first) *
                                                sizeof(uint32_t)),
                        1);
                    Count(chunk.count, 1);
                }
            } else {
                glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                        count);
                Count(mesh->indexCount, count);
            }
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
}

void GLRenderer::BuildLayer(const RenderFrame& frame, const RenderCamera& camera,
                            const glm::mat4& view, const glm::mat4& proj) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
    glViewport(0, 0, layer_.width, layer_.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::vec4 c =
        camera.clear == RenderCamera::Clear::SolidColor ? camera.clearColor : glm::vec4(0.0f);
    glClearColor(c.r, c.g, c.b, 0.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const glm::mat4 layerProj =
        layerFlipped_ ? glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * proj : proj;
    const glm::mat4 viewProj = layerProj * view;
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    const bool mirrored = (glm::determinant(glm::mat3(view)) < 0.0f) != layerFlipped_;
    DrawIntoLayer(frame, static_, view, viewProj, cameraPos, mirrored,
                  camera.clear == RenderCamera::Clear::Sky ? &camera : nullptr);
    // How far the layer's centre is: shifted copies keep that point in place.
    float depth = 1.0f;
    glapi::ReadDepth(layer_.width / 2, layer_.height / 2, &depth);
    const glm::vec4 centre =
        glm::inverse(layerProj) * glm::vec4(0.0f, 0.0f, depth * 2.0f - 1.0f, 1.0f);
    layerFocus_ = depth < 1.0f && centre.w != 0.0f ? std::max(1.0f, -centre.z / centre.w) : 20.0f;
    staticBoxes_.clear();
    AddStaticBoxes(frame, static_);
    reshaping_.clear();
    NoteReshaping(frame, static_);
    layerView_ = view;
    layerProj_ = layerProj;
    layerKey_ = frameKey_;
    layerValid_ = true;
    layerBuiltFrame_ = frameCount_;
    ++layerVersion_;
    glBindFramebuffer(GL_FRAMEBUFFER, separateScene_ ? scene_.fbo : OutputFbo());
}

void GLRenderer::EnsureGrid() {
    if (gridWidth_ == layer_.width && gridHeight_ == layer_.height)
        return;
    gridWidth_ = layer_.width;
    gridHeight_ = layer_.height;
    // Corner positions along one axis: the margin, every cell, the far edge, the margin.
    auto axis = [](int size) {
        std::vector<float> v = {-kGridMargin};
        for (int p = 0; p < size; p += kGridCell)
            v.push_back(static_cast<float>(p));
        v.push_back(static_cast<float>(size));
        v.push_back(static_cast<float>(size) + kGridMargin);
        return v;
    };
    const std::vector<float> xs = axis(layer_.width), ys = axis(layer_.height);
    std::vector<float> vertices;
    vertices.reserve(xs.size() * ys.size() * 2);
    for (float y : ys)
        for (float x : xs)
            vertices.insert(vertices.end(), {x, y});
    std::vector<uint32_t> indices;
    const auto row = static_cast<uint32_t>(xs.size());
    for (uint32_t j = 0; j + 1 < ys.size(); ++j)
        for (uint32_t i = 0; i + 1 < row; ++i) {
            const uint32_t a = j * row + i;
            indices.insert(indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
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

bool GLRenderer::DrawShadowVolumes(const RenderFrame& frame, const std::vector<size_t>& casters,
                                   const glm::mat4& viewProj, const glm::vec3& cameraPos,
                                   bool mirrored, int vx, int vy, int vw, int vh,
                                   glm::ivec4& rect) {
    volumeScratch_.clear();
    volumeTriangles_.clear();
    if (!frame.light.shadows || glm::length(frame.light.direction) <= 0.0f)
        return false;
    const glm::vec3 light = glm::normalize(frame.light.direction);
    for (size_t i : casters) {
        const MeshInstance& m = frame.meshes[i];
        const MeshData* data = MeshLibrary::Get(m.mesh);
        if (!data || !data->unitBox || !Casts(frame, m))
            continue;
        // Far enough to meet what the layer holds, or some way when it meets nothing.
        const float length = ShadowVolumes::Reach(m.world, light, staticBoxes_, 40.0f);
        // A camera inside a volume would count its faces wrong; such a caster casts none.
        if (ShadowVolumes::Encloses(m.world, light, length, cameraPos))
            continue;
        ShadowVolumes::Append(m.world, light, length, volumeTriangles_);
    }
    for (const glm::vec3& p : volumeTriangles_)
        volumeScratch_.insert(volumeScratch_.end(), {p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f});
    if (volumeScratch_.empty())
        return false;
    // The volumes' box on screen; one reaching behind the camera spoils the count, so then
    // nothing is drawn.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t k = 0; k < volumeScratch_.size(); k += 7) {
        const glm::vec4 clip = viewProj * glm::vec4(volumeScratch_[k], volumeScratch_[k + 1],
                                                    volumeScratch_[k + 2], 1.0f);
        if (clip.w <= 1e-3f)
            return false;
        const float sx =
            static_cast<float>(vx) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(vw);
        const float sy =
            static_cast<float>(vy) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(vh);
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    auto pixel = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int ix0 = pixel(std::floor(x0) - 1.0f, vx, vx + vw);
    const int iy0 = pixel(std::floor(y0) - 1.0f, vy, vy + vh);
    const int ix1 = pixel(std::ceil(x1) + 1.0f, vx, vx + vw);
    const int iy1 = pixel(std::ceil(y1) + 1.0f, vy, vy + vh);
    rect = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    if (rect.z <= 0 || rect.w <= 0)
        return false;
    if (depthRectOnly_) {
        // The volumes count against the layer's depth and a clear stencil.
        CopyLayerDepth({rect.x - vx, rect.y - vy, rect.z, rect.w}, vx, vy, vw, vh);
        glBindFramebuffer(GL_FRAMEBUFFER, separateScene_ ? scene_.fbo : OutputFbo());
    }

    // Count, per pixel, the volume faces in front of the layer's surface: front faces up, back
    // faces down. What is left non-zero lies inside a volume: in the shadow.
    // The stencil is clear here: the layer's is kept at zero, and copies and warps bring it
    // along or clear it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    // The low seven bits count; the top one marks surfaces that reshape in place.
    glStencilMask(kCountBits);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, kCountBits);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    Use(line_);
    glUniformMatrix4fv(line_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(volumeScratch_.size() * sizeof(float)),
                 volumeScratch_.data(), GL_STREAM_DRAW);
    const int vertices = static_cast<int>(volumeScratch_.size() / 7);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    Count(vertices, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // What is drawn next touches the marked pixels only, and clears their marks.
    glStencilFunc(GL_NOTEQUAL, 0, kCountBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    return true;
}

glm::ivec2 GLRenderer::ShiftFor(const glm::mat4& view, const RenderCamera& camera) const {
    // The point the layer shows at its centre, then where the camera sees it now.
    const glm::mat4 invLayerView = glm::inverse(layerView_);
    const glm::vec3 forward = -glm::normalize(glm::vec3(invLayerView[2]));
    const glm::vec3 focus = glm::vec3(invLayerView[3]) + forward * layerFocus_;
    const glm::mat4 proj =
        camera.ProjectionFor(static_cast<float>(layer_.width) / static_cast<float>(layer_.height));
    const glm::vec4 clip = proj * view * glm::vec4(focus, 1.0f);
    if (clip.w <= 1e-4f)
        return glm::ivec2(0);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2(
        static_cast<int>(std::lround(ndc.x * 0.5f * static_cast<float>(layer_.width))),
        static_cast<int>(std::lround(ndc.y * 0.5f * static_cast<float>(layer_.height))));
}

void GLRenderer::DarkenMarked(const RenderFrame& frame) {
    // What a surface keeps in the shade: its ambient light against ambient and sun together, for
    // a face turned up to the sun (faces turned away darken a little more than they should).
    const glm::vec3 luma(0.3f, 0.59f, 0.11f);
    const float ambient = glm::dot(frame.light.ambient, luma);
    const float sun = glm::dot(frame.light.color * frame.light.intensity, luma) * 0.8f;
    const float keep = std::clamp(ambient / std::max(ambient + sun, 1e-3f), 0.25f, 0.9f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendColor(keep, keep, keep, 1.0f);
    glBlendFuncSeparate(GL_ZERO, GL_CONSTANT_COLOR, GL_ZERO, GL_ONE);
    Use(cover_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3, 1);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawLayer(LayerUse use, const RenderFrame& frame, const glm::mat4& viewProj,
                           const glm::vec3& cameraPos, bool mirrored, int vx, int vy, int vw,
                           int vh) {
    const bool warp = use == LayerUse::Warp;
    const GLuint target = separateScene_ ? scene_.fbo : OutputFbo();
    const glm::mat4 layerInv = glm::inverse(layerProj_ * layerView_);
    auto setUniforms = [&](Program& p) {
        Use(p);
        glUniform1i(p.U("uLayerColor"), 2);
        glUniform1i(p.U("uLayerDepth"), 3);
        glUniform2f(p.U("uLayerSize"), static_cast<float>(layer_.width),
                    static_cast<float>(layer_.height));
        glUniformMatrix4fv(p.U("uLayerInvViewProj"), 1, GL_FALSE, glm::value_ptr(layerInv));
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    };
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, layer_.depth);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, layer_.color);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!warp) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, layer_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glDisable(GL_SCISSOR_TEST);
        // Depth and stencil together, so the driver copies the depth buffer whole.
        const GLbitfield all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        const int y0 = layerFlipped_ ? layer_.height : 0, y1 = layerFlipped_ ? 0 : layer_.height;
        const glm::ivec2 d = use == LayerUse::Shift ? layerShift_ : glm::ivec2(0);
        if (d != glm::ivec2(0)) {
            // The strips the shifted copy leaves uncovered keep the layer's own edge there.
            if (d.x != 0) {
                const int x0 = d.x > 0 ? 0 : layer_.width + d.x, x1 = d.x > 0 ? d.x : layer_.width;
                glBlitFramebuffer(x0, y0, x1, y1, vx + x0, vy, vx + x1, vy + vh, all, GL_NEAREST);
            }
            if (d.y != 0) {
                const int r0 = d.y > 0 ? 0 : layer_.height + d.y,
                          r1 = d.y > 0 ? d.y : layer_.height;
                const int s0 = layerFlipped_ ? layer_.height - r0 : r0;
                const int s1 = layerFlipped_ ? layer_.height - r1 : r1;
                glBlitFramebuffer(0, s0, layer_.width, s1, vx, vy + r0, vx + vw, vy + r1, all,
                                  GL_NEAREST);
            }
        }
        // Clipped here, source and destination alike: a copy whose rectangles reach outside the
        // target is clipped by the driver into a (slow) scaled blit.
        const int cx0 = std::max(0, -d.x), cx1 = std::min(layer_.width, layer_.width - d.x);
        const int cy0 = std::max(0, -d.y), cy1 = std::min(layer_.height, layer_.height - d.y);
        const bool depthRect = depthRectOnly_;
        depthShift_ = d;
        if (cx1 > cx0 && cy1 > cy0) {
            const int sy0 = layerFlipped_ ? layer_.height - cy0 : cy0;
            const int sy1 = layerFlipped_ ? layer_.height - cy1 : cy1;
            glBlitFramebuffer(cx0, sy0, cx1, sy1, vx + cx0 + d.x, vy + cy0 + d.y, vx + cx1 + d.x,
                              vy + cy1 + d.y, depthRect ? GL_COLOR_BUFFER_BIT : all, GL_NEAREST);
        }
        if (depthRect)
            CopyLayerDepth(depthRect_, vx, vy, vw, vh);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else {
        EnsureGrid();
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glClearColor(frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b, 0.0f);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        setUniforms(layerWarp_);
        glBindVertexArray(gridVao_);
        glDrawElements(GL_TRIANGLES, gridIndexCount_, GL_UNSIGNED_INT, nullptr);
        Count(gridIndexCount_, 1);
    }
    // Shadows of what moves on the layer: stencil volumes mark them, and there the layer is
    // darkened to its shade.
    glm::ivec4 rect;
    if (!movingCasters_.empty() && DrawShadowVolumes(frame, movingCasters_, viewProj, cameraPos,
                                                     mirrored, vx, vy, vw, vh, rect)) {
        DarkenMarked(frame);
        AddExtra({rect.x, rect.y, rect.x + rect.z, rect.y + rect.w});
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

bool GLRenderer::MovingRect(const RenderFrame& frame, const RenderCamera& camera,
                            const std::vector<size_t>& meshes, const glm::mat4& viewProj, int vx,
                            int vy, int vw, int vh, glm::ivec4& rect) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool behind = false;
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
    for (size_t i : meshes)
        if (const GpuMesh* mesh = MeshFor(frame.meshes[i].mesh)) {
            const ShadowVolumes::Box b = WorldBox(*mesh, frame.meshes[i].world);
            add(b.lo, b.hi);
        }
    // Sprites are unit quads around their origin; a cube around it holds them whichever way
    // they face.
    for (const SpriteInstance& sp : frame.sprites)
        if (Visible(camera.layerMask, sp.layer) && sp.color.a > 0.001f) {
            const glm::vec3 c(sp.world[3]);
            const float r =
                glm::length(glm::vec3(sp.world[0])) + glm::length(glm::vec3(sp.world[1]));
            add(c - glm::vec3(r), c + glm::vec3(r));
        }
    for (const ParticleInstance& p : frame.particles)
        if (Visible(camera.layerMask, p.layer))
            add(p.position - glm::vec3(p.size), p.position + glm::vec3(p.size));
    for (const LineStrip& line : frame.lines)
        if (Visible(camera.layerMask, line.layer))
            for (const glm::vec3& p : line.points)
                add(p - glm::vec3(line.width), p + glm::vec3(line.width));
    if (behind)
        return false;
    if (x1 < x0 || y1 < y0) {
        rect = glm::ivec4(0);  // nothing drawn
        return true;
    }
    // Clamped before turning into whole pixels (a point far off screen may lie anywhere).
    auto pixel = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, -4.0f, static_cast<float>(limit) + 4.0f));
    };
    const int ix0 = std::clamp(pixel(std::floor(x0), vw) - 2, 0, vw);
    const int iy0 = std::clamp(pixel(std::floor(y0), vh) - 2, 0, vh);
    const int ix1 = std::clamp(pixel(std::ceil(x1), vw) + 2, 0, vw);
    const int iy1 = std::clamp(pixel(std::ceil(y1), vh) + 2, 0, vh);
    rect = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    (void)vx;
    (void)vy;
    return true;
}

void GLRenderer::CopyLayerDepth(const glm::ivec4& rect, int vx, int vy, int vw, int vh) {
    // Where the shifted layer covers the viewport (the strips beside it came whole).
    const glm::ivec2 d = depthShift_;
    const int lx = std::max(0, d.x), hx = std::min(vw, layer_.width + d.x);
    const int ly = std::max(0, d.y), hy = std::min(vh, layer_.height + d.y);
    if (hx <= lx || hy <= ly)
        return;
    const int x0 = std::clamp(rect.x, lx, hx), x1 = std::clamp(rect.x + rect.z, x0, hx);
    const int y0 = std::clamp(rect.y, ly, hy), y1 = std::clamp(rect.y + rect.w, y0, hy);
    if (x1 <= x0 || y1 <= y0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layer_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, separateScene_ ? scene_.fbo : OutputFbo());
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    const int sy0 = layerFlipped_ ? layer_.height - (y0 - d.y) : y0 - d.y;
    const int sy1 = layerFlipped_ ? layer_.height - (y1 - d.y) : y1 - d.y;
    glBlitFramebuffer(x0 - d.x, sy0, x1 - d.x, sy1, vx + x0, vy + y0, vx + x1, vy + y1,
                      GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

bool GLRenderer::InView(const MeshInstance& m, const glm::vec4* planes) {
    const GpuMesh* mesh = MeshFor(m.mesh);
    if (!mesh)
        return false;
    const glm::vec3 c(m.world * glm::vec4(mesh->centre, 1.0f));
    const float scale =
        std::max({glm::length(glm::vec3(m.world[0])), glm::length(glm::vec3(m.world[1])),
                  glm::length(glm::vec3(m.world[2]))});
    const float r = mesh->radius * scale;
    for (int k = 0; k < 6; ++k)
        if (glm::dot(glm::vec3(planes[k]), c) + planes[k].w < -r)
            return false;
    return true;
}

void GLRenderer::DrawCamera(const RenderFrame& frame, const RenderCamera& camera, bool main) {
    const float sw = static_cast<float>(drawWidth_), sh = static_cast<float>(drawHeight_);
    const int vx = static_cast<int>(std::lround(camera.viewport.x * sw));
    const int vy = static_cast<int>(std::lround(camera.viewport.y * sh));
    const int vw = static_cast<int>(std::lround(std::clamp(camera.viewport.z, 0.0f, 1.0f) * sw));
    const int vh = static_cast<int>(std::lround(std::clamp(camera.viewport.w, 0.0f, 1.0f) * sh));
    if (vw <= 0 || vh <= 0)
        return;
    const glm::mat4 view = camera.view;
    const glm::mat4 proj = camera.ProjectionFor(static_cast<float>(vw) / static_cast<float>(vh));
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    // A mirrored view (the game's left-handed world) turns the winding of every triangle.
    const bool mirrored = glm::determinant(glm::mat3(view)) < 0.0f;
    const LayerUse use = main ? layerUse_ : LayerUse::None;
    const bool layered = use == LayerUse::Copy || use == LayerUse::Shift || use == LayerUse::Warp ||
                         use == LayerUse::Build;

    // Set below for this camera's copy of the layer; nothing drawn before it (appends to the
    // layer) may take it for theirs.
    depthRectOnly_ = false;
    depthShift_ = glm::ivec2(0);
    if (!main && (camera.clear == RenderCamera::Clear::Sky ||
                  camera.clear == RenderCamera::Clear::SolidColor))
        AddExtra({vx, vy, vx + vw, vy + vh});
    if (main && (use != LayerUse::Copy || appendExtras_))
        layerUnder_ = false;
    if (use == LayerUse::Build)
        BuildLayer(frame, camera, view, proj);
    else if (use == LayerUse::Copy && appendExtras_)
        AppendToLayer(frame);
    if (layered && use != LayerUse::Build && !reshaping_.empty())
        RepaintReshaped(frame, camera);
    // The frustum's planes (normalised) from the rows of viewProj.
    glm::vec4 planes[6];
    const glm::mat4 t = glm::transpose(viewProj);
    for (int k = 0; k < 3; ++k) {
        planes[2 * k] = t[3] + t[k];
        planes[2 * k + 1] = t[3] - t[k];
    }
    for (glm::vec4& p : planes)
        p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    std::vector<size_t>& opaque = opaqueScratch_;
    std::vector<size_t>& blended = blendedScratch_;
    opaque.clear();
    blended.clear();
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!Visible(camera.layerMask, m.layer) || !MeshLibrary::Get(m.mesh))
            continue;
        if (main && inLayer_[i])
            continue;
        if (!InView(m, planes))
            continue;
        const float a = Alpha(m.material);
        if (a >= 0.999f)
            opaque.push_back(i);
        else if (a > 0.001f)
            blended.push_back(i);
    }
    // Where this camera draws over the layer (everything, when that cannot be told).
    movingScratch_ = opaque;
    movingScratch_.insert(movingScratch_.end(), blended.begin(), blended.end());
    glm::ivec4 drawn{0};
    const bool bounded = MovingRect(frame, camera, movingScratch_, viewProj, vx, vy, vw, vh, drawn);
    if (!bounded)
        layerUnder_ = false;
    else if (drawn.z > 0 && drawn.w > 0)
        AddExtra({vx + drawn.x, vy + drawn.y, vx + drawn.x + drawn.z, vy + drawn.y + drawn.w});
    // A copy needs the layer's depth only under what is drawn over it, unless a camera after
    // this one draws over the frame without clearing the depth first.
    if (use == LayerUse::Copy || use == LayerUse::Shift) {
        bool later = true;
        for (const RenderCamera& c : frame.cameras)
            if (&c != &camera && c.clear == RenderCamera::Clear::Nothing)
                later = false;
        depthRectOnly_ = later && bounded;
        depthRect_ = drawn;
    }
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (layered) {
        if (use == LayerUse::Shift)
            layerShift_ = ShiftFor(view, camera);
        DrawLayer(use, frame, viewProj, cameraPos, mirrored, vx, vy, vw, vh);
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

    DrawMeshes(frame, opaque, view, viewProj, cameraPos, mirrored, false, false, planes);
    if (!layered && camera.clear == RenderCamera::Clear::Sky)
        DrawSky(frame, camera, viewProj, false);
    DrawSprites(frame, camera, view, viewProj);
    DrawMeshes(frame, blended, view, viewProj, cameraPos, mirrored, true, false, planes);
    DrawLines(frame, camera, view, viewProj);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderer::DrawSprites(const RenderFrame& frame, const RenderCamera& camera,
                             const glm::mat4& view, const glm::mat4& viewProj) {
    struct Item {
        float depth;
        const Texture* texture;
        SpriteGpu gpu;
    };
    std::vector<Item> items;
    const glm::mat4 invView = glm::inverse(view);
    const glm::vec3 right = glm::normalize(glm::vec3(invView[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(invView[1]));
    const glm::vec3 towardCamera = glm::normalize(glm::cross(right, up));
    auto facing = [&](const glm::vec3& pos, float sx, float sy) {
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(right * sx, 0.0f);
        m[1] = glm::vec4(up * sy, 0.0f);
        m[2] = glm::vec4(towardCamera, 0.0f);
        m[3] = glm::vec4(pos, 1.0f);
        return m;
    };
    for (const SpriteInstance& s : frame.sprites) {
        if (!Visible(camera.layerMask, s.layer) || s.color.a <= 0.001f)
            continue;
        Item it{};
        glm::mat4 world = s.faceCamera
                              ? facing(glm::vec3(s.world[3]), glm::length(glm::vec3(s.world[0])),
                                       glm::length(glm::vec3(s.world[1])))
                              : s.world;
        Fill(it.gpu.model, world);
        it.gpu.color[0] = s.color.r;
        it.gpu.color[1] = s.color.g;
        it.gpu.color[2] = s.color.b;
        it.gpu.color[3] = s.color.a;
        it.gpu.params[0] = static_cast<float>(static_cast<int>(s.shape));
        it.texture = s.texture.get();
        it.depth = (view * world[3]).z;
        items.push_back(it);
    }
    for (const ParticleInstance& p : frame.particles) {
        if (!Visible(camera.layerMask, p.layer) || p.color.a <= 0.001f || p.size <= 0.0f)
            continue;
        Item it{};
        glm::mat4 world = facing(p.position, p.size, p.size);
        Fill(it.gpu.model, world);
        it.gpu.color[0] = p.color.r;
        it.gpu.color[1] = p.color.g;
        it.gpu.color[2] = p.color.b;
        it.gpu.color[3] = p.color.a;
        it.gpu.params[0] = static_cast<float>(static_cast<int>(SpriteShape::Circle));
        it.depth = (view * glm::vec4(p.position, 1.0f)).z;
        items.push_back(it);
    }
    if (items.empty())
        return;
    // Back to front: the farthest has the most negative eye-space z.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    spriteScratch_.clear();
    for (const Item& it : items)
        spriteScratch_.push_back(it.gpu);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(spriteScratch_.size() * sizeof(SpriteGpu)),
                 spriteScratch_.data(), GL_STREAM_DRAW);

    Use(sprite_);
    glUniformMatrix4fv(sprite_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 cameraPos(invView[3]);
    glUniform3fv(sprite_.U("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3f(sprite_.U("uFog"), frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
    glUniform3fv(sprite_.U("uFogColor"), 1, glm::value_ptr(frame.fogColor));
    glUniform1i(sprite_.U("uTexture"), 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Marks lying on a surface (landing shadows on a cube's top face) must win over it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(spriteVao_);
    glActiveTexture(GL_TEXTURE0);
    size_t start = 0;
    while (start < items.size()) {
        size_t end = start;
        while (end < items.size() && items[end].texture == items[start].texture)
            ++end;
        const Texture* tex = items[start].texture;
        glUniform1i(sprite_.U("uTextured"), tex ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex ? TextureFor(*tex) : whiteTexture_);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo_);
        for (GLuint i = 0; i < 6; ++i)
            glVertexAttribPointer(
                1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteGpu),
                reinterpret_cast<void*>(start * sizeof(SpriteGpu) + sizeof(float) * 4 * i));
        int count = static_cast<int>(end - start);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        Count(6, count);
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::DrawLines(const RenderFrame& frame, const RenderCamera& camera,
                           const glm::mat4& view, const glm::mat4& viewProj) {
    lineScratch_.clear();
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    auto push = [&](const glm::vec3& p, const glm::vec4& c) {
        lineScratch_.insert(lineScratch_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    for (const LineStrip& line : frame.lines) {
        if (!Visible(camera.layerMask, line.layer) || line.points.size() < 2 || line.width <= 0.0f)
            continue;
        std::vector<glm::vec3> pts = line.points;
        if (line.loop)
            pts.push_back(pts.front());
        const size_t n = pts.size();
        std::vector<glm::vec3> side(n);
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < n ? i + 1 : i];
            if (line.loop && (i == 0 || i + 1 == n)) {
                prev = pts[n - 2];
                next = pts[1];
            }
            glm::vec3 tangent = next - prev;
            glm::vec3 toCamera = cameraPos - pts[i];
            glm::vec3 s = glm::cross(tangent, toCamera);
            float len = glm::length(s);
            side[i] = len > 1e-6f ? s / len * (line.width * 0.5f) : glm::vec3(0.0f);
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            glm::vec3 a0 = pts[i] - side[i], a1 = pts[i] + side[i];
            glm::vec3 b0 = pts[i + 1] - side[i + 1], b1 = pts[i + 1] + side[i + 1];
            push(a0, line.color);
            push(b0, line.color);
            push(b1, line.color);
            push(a0, line.color);
            push(b1, line.color);
            push(a1, line.color);
        }
    }
    if (lineScratch_.empty())
        return;
    Use(line_);
    glUniformMatrix4fv(line_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineScratch_.size() * sizeof(float)),
                 lineScratch_.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    int vertices = static_cast<int>(lineScratch_.size() / 7);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    Count(vertices, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::AddExtra(glm::ivec4 box) {
    box = glm::clamp(box, glm::ivec4(0), glm::ivec4(width_, height_, width_, height_));
    if (box.z <= box.x || box.w <= box.y)
        return;
    // Kept apart from each other: one that meets another is merged into it (and the merged
    // one checked again).
    auto meets = [](const glm::ivec4& a, const glm::ivec4& b) {
        return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < extraRects_.size(); ++i)
            if (meets(extraRects_[i], box)) {
                const glm::ivec4 o = extraRects_[i];
                box = {std::min(o.x, box.x), std::min(o.y, box.y), std::max(o.z, box.z),
                       std::max(o.w, box.w)};
                extraRects_.erase(extraRects_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
    }
    extraRects_.push_back(box);
}

bool GLRenderer::FindDimmer(const void* drawData, OverlayPos& end) const {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    const float l = data->DisplayPos.x, t = data->DisplayPos.y;
    const float r = l + data->DisplaySize.x, b = t + data->DisplaySize.y;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* dl = data->CmdLists[n];
        for (int c = 0; c < dl->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = dl->CmdBuffer[c];
            const auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            if (cmd.UserCallback || cmd.ElemCount < 6 || (tex && tex != whiteTexture_) ||
                cmd.ClipRect.x > l || cmd.ClipRect.y > t || cmd.ClipRect.z < r ||
                cmd.ClipRect.w < b)
                continue;
            // Shapes of one texture and clip are drawn by one command: the dimmer may be any
            // pair of its triangles.
            const ImDrawVert* v = dl->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = dl->IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned e = 0; e + 6 <= cmd.ElemCount; e += 3) {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                bool flat = true;
                for (unsigned k = e; k < e + 6; ++k) {
                    const ImDrawVert& p = v[idx[k]];
                    x0 = std::min(x0, p.pos.x);
                    y0 = std::min(y0, p.pos.y);
                    x1 = std::max(x1, p.pos.x);
                    y1 = std::max(y1, p.pos.y);
                    flat = flat && p.col == v[idx[e]].col;
                }
                if (flat && x0 <= l + 0.5f && y0 <= t + 0.5f && x1 >= r - 0.5f && y1 >= b - 0.5f) {
                    end = {n, c, e + 6};
                    return true;
                }
            }
        }
    }
    return false;
}

uint64_t GLRenderer::DimmedKey(const void* drawData, const OverlayPos& end) const {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    KeyHash h;
    h.Word(layerVersion_);
    h.Word(static_cast<uint64_t>(width_) << 32 | static_cast<uint64_t>(height_));
    for (int n = 0; n <= end.list; ++n) {
        const ImDrawList* dl = data->CmdLists[n];
        const int last = n == end.list ? end.command : dl->CmdBuffer.Size - 1;
        for (int c = 0; c <= last; ++c) {
            const ImDrawCmd& cmd = dl->CmdBuffer[c];
            const unsigned count = n == end.list && c == end.command ? end.element : cmd.ElemCount;
            h.Word(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            h.Word(cmd.UserCallback ? 1 : 0);
            h.Word(count);
            h.Vec(&cmd.ClipRect.x, 4);
            const ImDrawVert* v = dl->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = dl->IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned k = 0; k < count; ++k) {
                const ImDrawVert& p = v[idx[k]];
                h.Vec(&p.pos.x, 2);
                h.Vec(&p.uv.x, 2);
                h.Word(p.col);
            }
        }
    }
    return h.h;
}

void GLRenderer::DrawOverlayCommands(const void* drawData, const OverlayPos& from,
                                     const OverlayPos& to, const glm::ivec4* clamp, bool flipped) {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    const glm::mat4 proj = flipped ? glm::ortho(l, r, t, b) : glm::ortho(l, r, b, t);
    for (Program* p : {&overlaySolid_, &overlayProgram_}) {
        Use(*p);
        glUniformMatrix4fv(p->U("uProjection"), 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(p->U("uTexture"), 0);
    }
    GLuint program = overlayProgram_.id;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnable(GL_SCISSOR_TEST);
    for (int n = from.list; n <= to.list && n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        const int first = n == from.list ? from.command : 0;
        const int last = n == to.list ? to.command : list->CmdBuffer.Size - 1;
        for (int c = first; c <= last && c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            const unsigned e0 = n == from.list && c == from.command ? from.element : 0;
            const unsigned e1 = n == to.list && c == to.command
                                    ? std::min(to.element, cmd.ElemCount)
                                    : cmd.ElemCount;
            if (e1 <= e0)
                continue;
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // The clip rectangle in the target's rows (the window's counted from the bottom).
            int x0 = static_cast<int>(cmd.ClipRect.x - l),
                x1 = static_cast<int>(cmd.ClipRect.z - l);
            int y0 = static_cast<int>(static_cast<float>(height_) - (cmd.ClipRect.w - t));
            int y1 = static_cast<int>(static_cast<float>(height_) - (cmd.ClipRect.y - t));
            if (clamp) {
                x0 = std::max(x0, clamp->x);
                y0 = std::max(y0, clamp->y);
                x1 = std::min(x1, clamp->z);
                y1 = std::min(y1, clamp->w);
            }
            if (x1 <= x0 || y1 <= y0)
                continue;
            glScissor(x0, flipped ? height_ - y1 : y0, x1 - x0, y1 - y0);
            auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            // Shapes of one colour (the white texture) need no texture read.
            const GLuint wanted =
                !tex || tex == whiteTexture_ ? overlaySolid_.id : overlayProgram_.id;
            if (wanted != program) {
                glUseProgram(wanted);
                program = wanted;
            }
            glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
            glapi::DrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(e1 - e0),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<void*>((cmd.IdxOffset + e0) * sizeof(ImDrawIdx)),
                static_cast<GLint>(cmd.VtxOffset));
            Count(static_cast<int>(e1 - e0), 1);
        }
    }
}

void GLRenderer::CopyDimmedAround(const std::vector<glm::ivec4>& holes) {
    // The kept frame is stored as the layer is: row for row like the window when flipped.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, dimmed_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, OutputFbo());
    auto copy = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0)
            return;
        const int sy0 = layerFlipped_ ? height_ - y0 : y0;
        const int sy1 = layerFlipped_ ? height_ - y1 : y1;
        glBlitFramebuffer(x0, sy0, x1, sy1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    // Band by band between the holes' top and bottom edges: the stretches no hole covers.
    std::vector<int> ys = {0, height_};
    for (const glm::ivec4& h : holes) {
        ys.push_back(h.y);
        ys.push_back(h.w);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<std::pair<int, int>> cover;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const int y0 = ys[k], y1 = ys[k + 1];
        cover.clear();
        for (const glm::ivec4& h : holes)
            if (h.y <= y0 && h.w >= y1)
                cover.emplace_back(h.x, h.z);
        std::sort(cover.begin(), cover.end());
        int x = 0;
        for (const auto& [c0, c1] : cover) {
            copy(x, y0, c0, y1);
            x = std::max(x, c1);
        }
        copy(x, y0, width_, y1);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
}

void GLRenderer::DrawOverlay(void* drawData) {
    auto* data = static_cast<ImDrawData*>(drawData);
    ClearOutputIfBlank();
    ResolveScene();
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    if (!data || data->CmdListsCount == 0)
        return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    const int lastList = data->CmdListsCount - 1;
    const OverlayPos start{0, 0, 0};
    const OverlayPos all{lastList, data->CmdLists[lastList]->CmdBuffer.Size - 1, ~0u};
    // A frame of the layer and a little over it, dimmed: the layer dimmed under the same
    // commands is kept, copied in around what was drawn over the layer, and only there are the
    // commands up to the dimmer drawn again.
    OverlayPos dimmer;
    if (dimmed_.fbo && layerUnder_ && FindDimmer(data, dimmer)) {
        const uint64_t key = DimmedKey(data, dimmer);
        const glm::ivec4 stale = dimmedStale_;
        dimmedStale_ = glm::ivec4(0);
        if (dimmedValid_ && dimmedKey_ == key && stale.z > stale.x && stale.w > stale.y) {
            // Only part of the layer was drawn again: so is that part of the kept frame.
            const int sy0 = layerFlipped_ ? height_ - stale.w : stale.y;
            const int sy1 = layerFlipped_ ? height_ - stale.y : stale.w;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, layer_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dimmed_.fbo);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(stale.x, sy0, stale.z, sy1, stale.x, sy0, stale.z, sy1,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, dimmed_.fbo);
            glViewport(0, 0, width_, height_);
            DrawOverlayCommands(data, start, dimmer, &stale, layerFlipped_);
            glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
        }
        if (!dimmedValid_ || dimmedKey_ != key) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, layer_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dimmed_.fbo);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, dimmed_.fbo);
            glViewport(0, 0, width_, height_);
            DrawOverlayCommands(data, start, dimmer, nullptr, layerFlipped_);
            dimmedKey_ = key;
            dimmedValid_ = true;
            ++counting_.dimmedBuilds;
            glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
        }
        glViewport(0, 0, width_, height_);
        for (const glm::ivec4& box : extraRects_)
            DrawOverlayCommands(data, start, dimmer, &box, false);
        CopyDimmedAround(extraRects_);
        ++counting_.dimmedCopies;
        DrawOverlayCommands(data, dimmer, all, nullptr, false);
    } else {
        glViewport(0, 0, width_, height_);
        DrawOverlayCommands(data, start, all, nullptr, false);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderer::Present() {
    if (!frameOpen_)
        BeginFrame();
    ClearOutputIfBlank();
    ResolveScene();
    if (!display_offscreen_)
        display_.Swap();
    else
        glFlush();
    stats_ = counting_;
    frameOpen_ = false;
}

PixelImage GLRenderer::ReadPixels() {
    ClearOutputIfBlank();
    ResolveScene();
    PixelImage img;
    img.width = width_;
    img.height = height_;
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    img.rgb.resize(pixels * 3);
    // RGBA: OpenGL ES and WebGL read nothing else from an RGBA framebuffer (an RGB read fails
    // there and leaves the buffer as it was); the alpha is dropped below.
    std::vector<uint8_t> raw(pixels * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFbo());
    if (!display_offscreen_)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t w = static_cast<size_t>(width_);
    for (size_t y = 0; y < static_cast<size_t>(height_); ++y) {
        const uint8_t* from = &raw[(static_cast<size_t>(height_) - 1 - y) * w * 4];
        uint8_t* to = &img.rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    return img;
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
