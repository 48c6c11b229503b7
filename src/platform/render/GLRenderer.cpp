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

namespace engine {
namespace {

constexpr long kTextureKeepFrames = 600;  // unused uploaded textures are freed after this

bool Visible(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

float Dissolving(const RenderMaterial& m) {
    return m.playingForward > 0.0f ? 1.0f : 0.0f;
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
    : Renderer(display.width(), display.height()), display_(display) {}

GLRenderer::~GLRenderer() {
    display_.MakeCurrent();
    DestroyTargets();
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    GLuint buffers[] = {instanceVbo_, spriteQuadVbo_, spriteInstanceVbo_,
                        lineVbo_,     overlayVbo_,    overlayIbo_};
    glDeleteBuffers(6, buffers);
    GLuint vaos[] = {spriteVao_, lineVao_, skyVao_, overlayVao_};
    glDeleteVertexArrays(4, vaos);
    GLuint texturesToFree[] = {fontTexture_, whiteTexture_};
    glDeleteTextures(2, texturesToFree);
    for (Program* p : {&lit_, &litDissolve_, &shadow_, &sky_, &sprite_, &line_, &overlayProgram_})
        if (p->id)
            glDeleteProgram(p->id);
}

bool GLRenderer::Compile(Program& program, const char* vs, const char* fs, std::string* error,
                         const char* defines) {
    auto stage = [&](GLenum type, const char* text) -> GLuint {
        // Defines go right after the #version line.
        std::string source = text;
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
        return false;
    }
    return true;
}

bool GLRenderer::Init(std::string* error) {
    std::string fontError;
    if (!Fonts::Load(&fontError)) {
        if (error)
            *error = fontError;
        return false;
    }
    if (!Compile(lit_, glsl::kLitVertex, glsl::kLitFragment, error) ||
        !Compile(litDissolve_, glsl::kLitVertex, glsl::kLitFragment, error,
                 "#define DISSOLVE 1\n") ||
        !Compile(shadow_, glsl::kShadowVertex, glsl::kShadowFragment, error) ||
        !Compile(sky_, glsl::kSkyVertex, glsl::kSkyFragment, error) ||
        !Compile(sprite_, glsl::kSpriteVertex, glsl::kSpriteFragment, error) ||
        !Compile(line_, glsl::kLineVertex, glsl::kLineFragment, error) ||
        !Compile(overlayProgram_, glsl::kOverlayVertex, glsl::kOverlayFragment, error)) {
        if (error)
            Log::Error("renderer: {}", *error);
        return false;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    int wanted = display_.config().msaa;
    if (wanted < 0) {
        // Multisampling multiplies a software rasterizer's work several times over; there the
        // high preset keeps its soft shadows but draws without it.
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::string renderer = name ? name : "";
        bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos ||
                        renderer.find("SwiftShader") != std::string::npos;
        wanted = software ? 1 : 4;
        if (software)
            Log::Info("renderer: software rasterizer '{}', no multisampling", renderer);
    }
    maxSamples_ = std::max(1, std::min(maxSamples_, std::max(1, wanted)));

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &skyVao_);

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

    // The font atlas, one channel, read as white with the glyph coverage as alpha.
    unsigned char* pixels = nullptr;
    int fw = 0, fh = 0;
    Fonts::Atlas()->GetTexDataAsAlpha8(&pixels, &fw, &fh);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fw, fh, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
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
    switch (quality_) {
        case 0:
            scale_ = 0.75f;
            samples_ = 1;
            shadowSize_ = 0;
            shadowTaps_ = 0;
            break;
        case 1:
            scale_ = 1.0f;
            samples_ = 1;
            shadowSize_ = 1024;
            shadowTaps_ = 1;
            break;
        default:
            scale_ = 1.0f;
            samples_ = maxSamples_ >= 4 ? 4 : maxSamples_;
            // Shadow texels cost more than screen pixels on a software rasterizer; 1536 keeps
            // about twice the screen's density over a well, which the soft taps smooth.
            shadowSize_ = 1536;
            shadowTaps_ = 4;
            break;
    }
    if (lit_.id)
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

void GLRenderer::DestroyTargets() {
    GLuint fbos[] = {frameFbo_, sceneFbo_, shadowFbo_};
    glDeleteFramebuffers(3, fbos);
    GLuint rbs[] = {frameDepth_, sceneColor_, sceneDepth_};
    glDeleteRenderbuffers(3, rbs);
    GLuint texs[] = {frameColor_, shadowTex_};
    glDeleteTextures(2, texs);
    frameFbo_ = sceneFbo_ = shadowFbo_ = frameDepth_ = sceneColor_ = sceneDepth_ = frameColor_ =
        shadowTex_ = 0;
}

void GLRenderer::CreateTargets() {
    DestroyTargets();
    glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glGenTextures(1, &frameColor_);
    glBindTexture(GL_TEXTURE_2D, frameColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
    glGenRenderbuffers(1, &frameDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              frameDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: frame target {}x{} is incomplete", width_, height_);

    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale_)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale_)));
    separateScene_ = samples_ > 1 || sceneWidth_ != width_ || sceneHeight_ != height_;
    if (separateScene_) {
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_RGBA8,
                                         sceneWidth_, sceneHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0,
                                         GL_DEPTH24_STENCIL8, sceneWidth_, sceneHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: {}x multisampled target is not supported, drawing without",
                         samples_);
            samples_ = 1;
            maxSamples_ = 1;
            CreateTargets();
            return;
        }
    } else {
        sceneWidth_ = width_;
        sceneHeight_ = height_;
    }

    if (shadowSize_ > 0) {
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: shadow map target is incomplete, drawing without shadows");
            shadowSize_ = 0;
            shadowTaps_ = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameOpen_ = false;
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data->indices.size() * sizeof(uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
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

void GLRenderer::BeginFrame() {
    display_.MakeCurrent();
    ++frameCount_;
    counting_ = {};
    shadowValid_ = false;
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
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (separateScene_) {
        // The frame target is covered whole by the scene target's resolve: clear only the latter.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneWidth_, sceneHeight_);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sceneDirty_ = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        glViewport(0, 0, width_, height_);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sceneDirty_ = false;
    }
    frameOpen_ = true;
}

void GLRenderer::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for draws still reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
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

void GLRenderer::DrawShadowMap(const RenderFrame& frame) {
    shadowValid_ = false;
    if (shadowSize_ <= 0 || !frame.light.shadows)
        return;
    scratch_.clear();
    glm::vec3 lo(1e30f), hi(-1e30f);
    std::vector<std::pair<MeshId, size_t>> order;
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!m.castsShadows || Alpha(m.material) < 0.5f ||
            DissolveProgress(m.material, frame.time) > 0.5f || !MeshLibrary::Get(m.mesh))
            continue;
        order.emplace_back(m.mesh, i);
        glm::vec3 p(m.world[3]);
        float r = 0.5f * (glm::length(glm::vec3(m.world[0])) + glm::length(glm::vec3(m.world[1])) +
                          glm::length(glm::vec3(m.world[2])));
        lo = glm::min(lo, p - glm::vec3(r));
        hi = glm::max(hi, p + glm::vec3(r));
    }
    if (order.empty())
        return;
    std::stable_sort(order.begin(), order.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });

    if (frame.light.shadowCentre && frame.light.shadowRadius > 0.0f) {
        lo = *frame.light.shadowCentre - glm::vec3(frame.light.shadowRadius);
        hi = *frame.light.shadowCentre + glm::vec3(frame.light.shadowRadius);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    glm::vec3 dir = glm::length(frame.light.direction) > 0.0f
                        ? glm::normalize(frame.light.direction)
                        : glm::vec3(0.0f, -1.0f, 0.0f);
    glm::vec3 up =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::mat4 lightView = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // Fit the map to the casters' box as the light sees it, in whole world units (so the texel
    // size rarely changes) and snapped to whole texels (so shadows do not shimmer).
    glm::vec3 llo(1e30f), lhi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        glm::vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        glm::vec3 p(lightView * glm::vec4(corner, 1.0f));
        llo = glm::min(llo, p);
        lhi = glm::max(lhi, p);
    }
    float extent = std::ceil(std::max(lhi.x - llo.x, lhi.y - llo.y) + 0.5f);
    float texel = extent / static_cast<float>(shadowSize_);
    glm::vec2 mid((llo.x + lhi.x) * 0.5f, (llo.y + lhi.y) * 0.5f);
    mid = glm::floor(mid / texel) * texel;
    glm::mat4 lightProj =
        glm::ortho(mid.x - extent * 0.5f, mid.x + extent * 0.5f, mid.y - extent * 0.5f,
                   mid.y + extent * 0.5f, std::max(0.01f, -lhi.z - 1.0f), -llo.z + 1.0f);
    glm::mat4 lightViewProj = lightProj * lightView;
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix_ = bias * lightViewProj;

    for (auto& [mesh, i] : order) {
        Instance inst{};
        Fill(inst.model, frame.meshes[i].world);
        scratch_.push_back(inst);
    }
    UploadInstances(scratch_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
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
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    size_t start = 0;
    while (start < order.size()) {
        size_t end = start;
        while (end < order.size() && order[end].first == order[start].first)
            ++end;
        GpuMesh* mesh = MeshFor(order[start].first);
        if (mesh) {
            if (mesh->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            BindInstanceAttributes(*mesh, start);
            int count = static_cast<int>(end - start);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    count);
            Count(mesh->indexCount, count);
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    shadowValid_ = true;
}

void GLRenderer::SetLitUniforms(Program& lit, const RenderFrame& frame, const glm::mat4& viewProj,
                                const glm::vec3& cameraPos) {
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(lit.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glm::vec3 dir = glm::length(frame.light.direction) > 0.0f
                        ? glm::normalize(frame.light.direction)
                        : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(lit.U("uLightDir"), 1, glm::value_ptr(dir));
    glm::vec3 lightColor = frame.light.color * frame.light.intensity;
    glUniform3fv(lit.U("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(lit.U("uAmbient"), 1, glm::value_ptr(frame.light.ambient));
    glUniform3fv(lit.U("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1i(lit.U("uShadowTaps"), shadowValid_ ? shadowTaps_ : 0);
    float texel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
    glUniform2f(lit.U("uShadowTexel"), texel, texel);
    glUniform1f(lit.U("uTime"), frame.time);
    glUniform3f(lit.U("uFog"), frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
    glUniform3fv(lit.U("uFogColor"), 1, glm::value_ptr(frame.fogColor));
    glUniform1i(lit.U("uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowValid_ ? shadowTex_ : 0);
}

void GLRenderer::Draw(const RenderFrame& frame) {
    if (!frameOpen_)
        BeginFrame();
    // Upload meshes before binding any target (uploads change vertex array bindings only).
    DrawShadowMap(frame);

    std::vector<size_t> cameraOrder(frame.cameras.size());
    std::iota(cameraOrder.begin(), cameraOrder.end(), size_t{0});
    std::stable_sort(cameraOrder.begin(), cameraOrder.end(), [&](size_t a, size_t b) {
        return frame.cameras[a].order < frame.cameras[b].order;
    });
    glBindFramebuffer(GL_FRAMEBUFFER, separateScene_ ? sceneFbo_ : frameFbo_);
    for (size_t c : cameraOrder)
        DrawCamera(frame, frame.cameras[c]);
    glDisable(GL_SCISSOR_TEST);
    sceneDirty_ = true;
    ResolveScene();
}

void GLRenderer::ResolveScene() {
    if (!separateScene_ || !sceneDirty_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
    bool scaled = sceneWidth_ != width_ || sceneHeight_ != height_;
    if (samples_ > 1 && scaled) {
        // A multisampled source can only be resolved at its own size.
        Log::Warning("renderer: scaled multisampled target, skipping resolve");
    } else {
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_,
                          GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    sceneDirty_ = false;
}

void GLRenderer::DrawSky(const RenderFrame& frame, const RenderCamera& camera,
                         const glm::mat4& viewProj) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.U("uTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform3fv(sky_.U("uHorizon"), 1, glm::value_ptr(frame.skyHorizon));
    bool ortho = camera.projection ? (*camera.projection)[3][3] == 1.0f : camera.orthographic;
    glUniform1i(sky_.U("uOrthographic"), ortho ? 1 : 0);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3, 1);
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawCamera(const RenderFrame& frame, const RenderCamera& camera) {
    const float sw = static_cast<float>(sceneWidth_), sh = static_cast<float>(sceneHeight_);
    int vx = static_cast<int>(std::lround(camera.viewport.x * sw));
    int vy = static_cast<int>(std::lround(camera.viewport.y * sh));
    int vw = static_cast<int>(std::lround(std::clamp(camera.viewport.z, 0.0f, 1.0f) * sw));
    int vh = static_cast<int>(std::lround(std::clamp(camera.viewport.w, 0.0f, 1.0f) * sh));
    if (vw <= 0 || vh <= 0)
        return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    const glm::mat4 view = camera.view;
    const glm::mat4 proj = camera.ProjectionFor(static_cast<float>(vw) / static_cast<float>(vh));
    const glm::mat4 viewProj = proj * view;
    const glm::mat4 invView = glm::inverse(view);
    const glm::vec3 cameraPos(invView[3]);
    // A mirrored view (the game's left-handed world) turns the winding of every triangle.
    const bool mirrored = glm::determinant(glm::mat3(view)) < 0.0f;

    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        case RenderCamera::Clear::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(frame, camera, viewProj);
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

    // Opaque meshes: one instanced draw per mesh (dissolving ones apart, with the shader that
    // may discard), front to back within a draw so hidden fragments fail the depth test early.
    // The run key is mesh * 2 + dissolving.
    std::vector<std::pair<int, size_t>> opaque, transparent;
    std::vector<float> distance(frame.meshes.size(), 0.0f);
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!Visible(camera.layerMask, m.layer) || !MeshLibrary::Get(m.mesh))
            continue;
        int key = m.mesh * 2 + (m.material.playingForward > 0.0f ? 1 : 0);
        distance[i] = -(view * m.world[3]).z;
        if (Alpha(m.material) >= 0.999f)
            opaque.emplace_back(key, i);
        else if (Alpha(m.material) > 0.001f)
            transparent.emplace_back(key, i);
    }
    std::sort(opaque.begin(), opaque.end(), [&](auto& a, auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (distance[a.second] != distance[b.second])
            return distance[a.second] < distance[b.second];
        return a.second < b.second;
    });
    // Transparent ones back to front.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](auto& a, auto& b) { return distance[a.second] > distance[b.second]; });

    auto buildInstances = [&](const std::vector<std::pair<int, size_t>>& list) {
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
            inst.params[3] = Dissolving(m.material);
            scratch_.push_back(inst);
        }
        UploadInstances(scratch_);
    };
    Program* current = nullptr;
    auto drawRuns = [&](const std::vector<std::pair<int, size_t>>& list) {
        size_t start = 0;
        while (start < list.size()) {
            size_t end = start;
            while (end < list.size() && list[end].first == list[start].first)
                ++end;
            Program* program = (list[start].first & 1) ? &litDissolve_ : &lit_;
            if (program != current) {
                SetLitUniforms(*program, frame, viewProj, cameraPos);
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
                    if (list[start].first & 1)
                        glDisable(GL_CULL_FACE);
                    else
                        glEnable(GL_CULL_FACE);
                    glDisable(GL_POLYGON_OFFSET_FILL);
                }
                BindInstanceAttributes(*mesh, start);
                int count = static_cast<int>(end - start);
                glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                        count);
                Count(mesh->indexCount, count);
            }
            start = end;
        }
    };

    // Make sure every mesh is uploaded before instance data is bound.
    for (auto& [key, i] : opaque)
        MeshFor(key / 2);
    for (auto& [key, i] : transparent)
        MeshFor(key / 2);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    if (!opaque.empty()) {
        buildInstances(opaque);
        drawRuns(opaque);
    }

    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawSprites(frame, camera, view, viewProj);

    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glFrontFace(mirrored ? GL_CW : GL_CCW);
        current = nullptr;
        buildInstances(transparent);
        drawRuns(transparent);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }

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

    glUseProgram(sprite_.id);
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
    glUseProgram(line_.id);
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

void GLRenderer::DrawOverlay(void* drawData) {
    auto* data = static_cast<ImDrawData*>(drawData);
    ResolveScene();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    if (!data || data->CmdListsCount == 0)
        return;
    glViewport(0, 0, width_, height_);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(overlayProgram_.id);
    const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    glm::mat4 proj = glm::ortho(l, r, b, t);
    glUniformMatrix4fv(overlayProgram_.U("uProjection"), 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(overlayProgram_.U("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            float x0 = cmd.ClipRect.x - l, y0 = cmd.ClipRect.y - t;
            float x1 = cmd.ClipRect.z - l, y1 = cmd.ClipRect.w - t;
            if (x1 <= x0 || y1 <= y0)
                continue;
            glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(height_) - y1),
                      static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
            auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
            Count(static_cast<int>(cmd.ElemCount), 1);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderer::Present() {
    if (!frameOpen_)
        BeginFrame();
    ResolveScene();
    if (!display_.offscreen()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, display_.width(), display_.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        display_.Swap();
    } else {
        glFlush();
    }
    stats_ = counting_;
    frameOpen_ = false;
}

PixelImage GLRenderer::ReadPixels() {
    ResolveScene();
    PixelImage img;
    img.width = width_;
    img.height = height_;
    img.rgb.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    std::vector<uint8_t> raw(img.rgb.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&img.rgb[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(height_ - 1 - y) * row], row);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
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
