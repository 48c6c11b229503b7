#pragma once
// The OpenGL 3.3 core renderer. Everything is drawn into framebuffer objects: the 3D pass into
// the scene target (multisampled at quality 2, at reduced size at quality 0), which is then
// resolved into the frame target where the overlay is drawn; Present copies the frame target to
// the window. ReadPixels reads the frame target, so it works before and after Present.

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

class Display;

class GLRenderer final : public Renderer {
  public:
    explicit GLRenderer(Display& display);
    ~GLRenderer() override;

    bool Init(std::string* error);

    void BeginFrame() override;
    void Draw(const RenderFrame& frame) override;
    void Present() override;
    PixelImage ReadPixels() override;
    void Finish() override { glFinish(); }
    void OnResize(int width, int height) override;
    void SetQuality(int quality) override;

    int samples() const { return samples_; }
    float resolutionScale() const { return scale_; }
    bool shadowsEnabled() const { return shadowSize_ > 0; }

  protected:
    void DrawOverlay(void* drawData) override;

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint32_t version = 0;
        bool doubleSided = false;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        long lastUsed = 0;
    };
    // Instance record as the lit and shadow programs read it.
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];  // rgb emission, dissolve start time
        float params[4];    // bevel, receives shadows, unlit, dissolving
    };
    struct SpriteGpu {
        float model[16];
        float color[4];
        float params[4];  // shape
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };

    bool Compile(Program& program, const char* vs, const char* fs, std::string* error,
                 const char* defines = "");
    void CreateTargets();
    void DestroyTargets();
    GpuMesh* MeshFor(MeshId id);
    GLuint TextureFor(const Texture& texture);
    void UploadInstances(const std::vector<Instance>& instances);
    void BindInstanceAttributes(GpuMesh& mesh, size_t firstInstance);
    void DrawShadowMap(const RenderFrame& frame);
    void DrawCamera(const RenderFrame& frame, const RenderCamera& camera);
    void DrawSky(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& viewProj);
    void DrawSprites(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                     const glm::mat4& viewProj);
    void DrawLines(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                   const glm::mat4& viewProj);
    void SetLitUniforms(Program& program, const RenderFrame& frame, const glm::mat4& viewProj,
                        const glm::vec3& cameraPos);
    void ResolveScene();
    void Count(int indexCount, int instances);

    Display& display_;
    int samples_ = 1;
    int maxSamples_ = 1;
    float scale_ = 1.0f;
    int shadowSize_ = 0;
    int shadowTaps_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    bool separateScene_ = false;
    bool sceneDirty_ = false;
    long frameCount_ = 0;

    GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint spriteVao_ = 0, spriteQuadVbo_ = 0, spriteInstanceVbo_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    GLuint skyVao_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint fontTexture_ = 0;
    GLuint whiteTexture_ = 0;

    Program lit_, litDissolve_, shadow_, sky_, sprite_, line_, overlayProgram_;
    glm::mat4 shadowMatrix_{1.0f};
    bool shadowValid_ = false;

    std::vector<GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    std::vector<Instance> scratch_;
    std::vector<SpriteGpu> spriteScratch_;
    std::vector<float> lineScratch_;
};

}  // namespace engine
