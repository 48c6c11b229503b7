#pragma once
// The OpenGL renderer (3.3 core, or ES 3.0: see gl/GLBackend.h). In a window the frame is drawn
// straight into the window's back buffer; offscreen, into a frame target of the configured size.
// The 3D pass goes into a separate scene target when it is multisampled or drawn at a reduced size,
// and is scaled into the frame before the overlay is drawn at full size. ReadPixels reads the
// finished frame (before Present).
//
// What each quality preset draws depends on the device (see RenderPreset). With the static
// layer on, the main camera's opaque instances that are static are drawn once into a cached
// colour and depth layer; each frame then starts from the layer, copied as it is while the
// camera stays put, warped by its depth while the camera glides or shakes a little, rebuilt once
// the camera is still again, and everything that moves is drawn over it. The shadows of static
// casters live in a shadow map that is redrawn only when they or the light change; what moves
// casts into a small map of its own each frame, which also darkens the layer where it falls.

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderPreset.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowVolumes.h"
#include "platform/render/gl/GLBackend.h"

namespace engine {

class Display;
struct MeshData;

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

    DeviceClass deviceClass() const { return device_; }
    const RenderPreset& preset() const { return preset_; }
    int samples() const { return samples_; }
    float resolutionScale() const { return preset_.resolutionScale; }
    bool shadowsEnabled() const { return preset_.shadowSize > 0; }

  protected:
    void DrawOverlay(void* drawData) override;

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint32_t version = 0;
        bool doubleSided = false;
        glm::vec3 lo{0.0f}, hi{0.0f};  // bounding box in the mesh's own space
        glm::vec3 centre{0.0f};        // and sphere
        float radius = 0.0f;
        // Large meshes (a water surface) are split into patches of nearby triangles, each with
        // its own bounding sphere, so only the patches in view are drawn.
        struct Chunk {
            int first = 0, count = 0;  // index range
            glm::vec3 centre{0.0f};
            float radius = 0.0f;
        };
        std::vector<Chunk> chunks;
        // The source indices last uploaded: a new version with the same triangles (water that
        // only moves its vertices) keeps its patches and index buffer.
        std::vector<uint32_t> sourceIndices;
        std::vector<uint32_t> chunkedIndices;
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
    // A program is compiled the first time it is used: a run compiles only what it draws with.
    struct Program {
        GLuint id = 0;
        const char* vertex = nullptr;
        const char* fragment = nullptr;
        std::string defines;
        bool tried = false;
        std::unordered_map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };
    // A framebuffer with a colour and a depth-stencil attachment (textures when sampled).
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool textures = false;
    };
    struct ShadowMap {
        GLuint fbo = 0, texture = 0;
        int size = 0;
        glm::mat4 matrix{1.0f};  // world to map coordinates (0..1, depth 0..1)
        glm::mat4 lightView{1.0f};
        glm::vec3 lo{0.0f}, hi{0.0f};  // the map's box in light view space
        float bias = 0.0f;             // depth bias in map depth units
        bool valid = false;            // drawn this frame (or still current, for the static map)
    };
    // One entry of a draw list: the run key (mesh * 2 + dissolving) and the mesh index.
    using DrawItem = std::pair<int, size_t>;
    // Bits of a lit program variant.
    enum LitVariant : unsigned {
        kOneMap = 1u,
        kTwoMaps = 2u,
        kFourTaps = 4u,
        kBevel = 8u,
        kFog = 16u,
        kDissolve = 32u,
        kVertexLight = 64u,
    };
    // How the main camera's frame starts.
    enum class LayerUse { None, Copy, Shift, Warp, Build, Full };

    bool Compile(Program& program, const char* vs, const char* fs, std::string* error,
                 const std::string& defines = "");
    static void Describe(Program& program, const char* vs, const char* fs,
                         std::string defines = "");
    // Makes the program current, compiling it first if need be; 0 when it cannot be built.
    GLuint Use(Program& program);
    Program& Lit(unsigned variant);
    void CreateTargets();
    void DestroyTargets();
    void CreateTarget(Target& t, int width, int height, int samples, bool textures);
    void CreateColorTarget(Target& t, int width, int height);
    // Adds `box` (x0, y0, x1, y1 in the frame's pixels, rows from the bottom) to extraRects_.
    void AddExtra(glm::ivec4 box);
    // A place in the overlay's commands: an element (index) of a command of a list.
    struct OverlayPos {
        int list = 0, command = 0;
        unsigned element = 0;
    };
    // Draws the overlay's elements from `from` up to (not including) `to`, their clip
    // rectangles narrowed to `clamp` when given (frame pixels, x0, y0, x1, y1, rows from the
    // bottom), into a target stored upside down when `flipped`.
    void DrawOverlayCommands(const void* drawData, const OverlayPos& from, const OverlayPos& to,
                             const glm::ivec4* clamp, bool flipped);
    // Points the overlay's vertex attributes at vertex `firstVertex` of its buffer.
    static void BindOverlayVertices(unsigned firstVertex);
    // Copies the kept dimmed frame into the frame everywhere but the holes (which do not meet).
    void CopyDimmedAround(const std::vector<glm::ivec4>& holes);
    // The overlay's dimmer: one flat rectangle over the whole frame (drawn under the menus of
    // screens where nothing is in play); `end` is the place just after it.
    bool FindDimmer(const void* drawData, OverlayPos& end) const;
    // A hash of the overlay up to `end`, and of the layer.
    uint64_t DimmedKey(const void* drawData, const OverlayPos& end) const;
    static void DestroyTarget(Target& t);
    void CreateShadowMap(ShadowMap& map, int size);
    static void DestroyShadowMap(ShadowMap& map);
    GpuMesh* MeshFor(MeshId id);
    // The mesh's indices, reordered patch by patch when it is large (filling `chunks`).
    const std::vector<uint32_t>& ChunkIndices(const MeshData& data,
                                              std::vector<GpuMesh::Chunk>& chunks);
    GLuint TextureFor(const Texture& texture);
    void UploadInstances(const std::vector<Instance>& instances);
    void BindInstanceAttributes(GpuMesh& mesh, size_t firstInstance);

    // Finds this frame's static instances (those the main camera may take from the layer).
    void Classify(const RenderFrame& frame, unsigned mainMask);
    LayerUse PlanLayer(const RenderFrame& frame, const RenderCamera& camera);
    uint64_t LayerKey(const RenderFrame& frame, const RenderCamera& camera) const;
    void DrawShadows(const RenderFrame& frame);
    bool Casts(const RenderFrame& frame, const MeshInstance& m) const;
    // Fits `map` to the casters and draws them; `reach` (world units) extends its depth along
    // the light past the casters so shadows land on what lies below them. False: no casters.
    bool RenderShadow(ShadowMap& map, const RenderFrame& frame, const std::vector<size_t>& casters,
                      float reach);
    void DrawCamera(const RenderFrame& frame, const RenderCamera& camera, bool main);
    // Whether a mesh instance may show inside the view (its bounding sphere against the
    // frustum's planes, extracted from viewProj).
    bool InView(const MeshInstance& m, const glm::vec4* planes);
    // Draws the listed meshes: opaque ones sorted by mesh and front to back, blended ones back
    // to front. `layerOut` draws into the static layer (its own shadows only).
    // `planes` (the view frustum's, or nullptr) lets large meshes skip patches out of view.
    void DrawMeshes(const RenderFrame& frame, const std::vector<size_t>& meshes,
                    const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos,
                    bool mirrored, bool blended, bool layerOut, const glm::vec4* planes);
    void DrawSky(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& viewProj,
                 bool upsideDown);
    void BuildLayer(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                    const glm::mat4& proj);
    void AppendToLayer(const RenderFrame& frame);
    // Static instances into the layer (nearly opaque ones as opaque), then the sky when given
    // its camera.
    void DrawIntoLayer(const RenderFrame& frame, const std::vector<size_t>& meshes,
                       const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos,
                       bool mirrored, const RenderCamera* sky);
    // Darkens what the stencil marks to the shade of the frame's light (then clears the marks).
    void DarkenMarked(const RenderFrame& frame);
    void DrawLayer(LayerUse use, const RenderFrame& frame, const glm::mat4& viewProj,
                   const glm::vec3& cameraPos, bool mirrored, int vx, int vy, int vw, int vh);
    // The box on screen (x, y, width, height within the viewport) of everything `camera` draws
    // over the layer this frame: the listed meshes, sprites, particles and lines; false when
    // it cannot be bounded (something reaches behind the camera).
    bool MovingRect(const RenderFrame& frame, const RenderCamera& camera,
                    const std::vector<size_t>& meshes, const glm::mat4& viewProj, int vx, int vy,
                    int vw, int vh, glm::ivec4& rect);
    // Copies the layer's depth and stencil into `rect` of the viewport, shifted as this frame's
    // copy of the layer is.
    void CopyLayerDepth(const glm::ivec4& rect, int vx, int vy, int vw, int vh);
    // Where the layer's centre point has moved on screen for this camera, in whole pixels.
    glm::ivec2 ShiftFor(const glm::mat4& view, const RenderCamera& camera) const;
    // Marks in the stencil where shadows of moving boxes fall on the layer; false (and no
    // stencil test left on) when there are none. `rect` is their box on screen.
    bool DrawShadowVolumes(const RenderFrame& frame, const std::vector<size_t>& casters,
                           const glm::mat4& viewProj, const glm::vec3& cameraPos, bool mirrored,
                           int vx, int vy, int vw, int vh, glm::ivec4& rect);
    void AddStaticBoxes(const RenderFrame& frame, const std::vector<size_t>& meshes);
    static ShadowVolumes::Box WorldBox(const GpuMesh& mesh, const glm::mat4& world);
    // Notes the instances that reshape in place among `meshes`, as drawn into the layer now.
    void NoteReshaping(const RenderFrame& frame, const std::vector<size_t>& meshes);
    // Draws the part of the layer again where what reshapes in place has a new shape (not more
    // often than every few frames).
    void RepaintReshaped(const RenderFrame& frame, const RenderCamera& camera);
    void EnsureGrid();
    void DrawSprites(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                     const glm::mat4& viewProj);
    void DrawLines(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                   const glm::mat4& viewProj);
    void SetLitUniforms(Program& program, const RenderFrame& frame, const glm::mat4& viewProj,
                        const glm::vec3& cameraPos, const ShadowMap* map0, const ShadowMap* map1);
    void BindSceneTarget();
    void ClearOutputIfBlank();
    void ResolveScene();
    GLuint OutputFbo() const { return display_offscreen_ ? frame_.fbo : 0; }
    void Count(int indexCount, int instances);

    Display& display_;
    gl::Backend backend_{gl::Api::Core33};
    bool display_offscreen_ = false;
    bool liveMeshesBefore_ = true;  // MeshLibrary's live updates when this renderer came
    DeviceClass device_ = DeviceClass::Gpu;
    RenderPreset preset_;
    int samples_ = 1;
    int maxSamples_ = 1;
    long frameCount_ = 0;

    // The finished frame offscreen (the window's back buffer otherwise).
    Target frame_;
    // The 3D pass when it cannot go straight into the frame: multisampled or scaled. Sized for
    // the preset's scale; frames drawn while the camera turns use a smaller part of it.
    Target scene_;
    bool separateScene_ = false;  // the 3D pass of this frame goes into scene_
    bool sceneDirty_ = false;
    int drawWidth_ = 0, drawHeight_ = 0;  // size of this frame's 3D pass

    // The static layer and what it was drawn from.
    Target layer_;
    bool layerValid_ = false;
    bool layerFlipped_ = false;  // stored upside down (see CreateTargets)
    uint64_t layerKey_ = 0;
    uint64_t frameKey_ = 0;  // this frame's LayerKey
    glm::mat4 layerView_{1.0f}, layerProj_{1.0f};
    float layerFocus_ = 10.0f;  // distance to what the layer shows at its centre
    glm::ivec2 layerShift_{0};  // this frame's offset of a shifted copy, in pixels
    long layerBuiltFrame_ = -1000;
    glm::mat4 lastView_{1.0f};
    bool haveLastView_ = false;
    bool cameraMoving_ = false;  // the main camera moved since the last frame
    LayerUse layerUse_ = LayerUse::None;
    // The frame started from the layer's unshifted copy, and what is drawn over it lies in
    // extraRects_ (x0, y0, x1, y1 each; they do not meet).
    bool layerUnder_ = false;
    std::vector<glm::ivec4> extraRects_;
    uint64_t layerVersion_ = 0;  // changes whenever the layer's pixels do
    // Screens where nothing is in play dim the whole frame under their menus: the layer dimmed
    // under the overlay commands up to the dimmer is kept, and while the layer and those
    // commands stay the same it is copied in instead of blended again (except where something
    // is drawn over the layer).
    Target dimmed_;
    bool dimmedValid_ = false;
    uint64_t dimmedKey_ = 0;
    glm::ivec4 dimmedStale_{0};  // where the layer was drawn again since (x0, y0, x1, y1)
    // A copy of the layer (shifted or not) brings its colour whole but its depth and stencil
    // only where something is drawn over it (`depthRect_`): nothing else reads them.
    bool depthRectOnly_ = false;
    glm::ivec4 depthRect_{0};
    glm::ivec2 depthShift_{0};  // this frame's shift of the copy
    GLuint gridVao_ = 0, gridVbo_ = 0, gridIbo_ = 0;
    int gridIndexCount_ = 0, gridWidth_ = 0, gridHeight_ = 0;

    ShadowMap shadow_;        // every caster, or the static ones with the layer on
    ShadowMap movingShadow_;  // what moves, with the layer on
    ShadowMap litShadow_;     // 1 x 1 at the far plane: stands in for an empty map

    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint spriteVao_ = 0, spriteQuadVbo_ = 0, spriteInstanceVbo_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    GLuint emptyVao_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint fontTexture_ = 0;
    GLuint whiteTexture_ = 0;

    std::unordered_map<unsigned, Program> lit_;
    Program shadowProgram_, sky_, skyOrtho_, sprite_, line_, overlayProgram_, overlaySolid_,
        overlayCoverage_;
    Program layerWarp_, cover_;

    // The looks (LookOf) of the instances in the layer, sorted: the layer stays usable while
    // every one of them is still there, static and unchanged; static instances that are not in
    // it yet are drawn with what moves until the layer is rebuilt.
    std::vector<uint64_t> layerLooks_;
    std::vector<uint64_t> mapLooks_;  // those whose shadows are in the static map
    std::vector<size_t> extras_;      // this frame's static instances not in the layer
    bool appendExtras_ = false;       // draw them into the layer this frame
    int appendedCasters_ = 0;
    bool layerUsable_ = false;     // this frame
    bool staticMapInUse_ = false;  // shadow_ holds the layer's casters and is used this frame

    // This frame's sorting of the meshes: indices into the frame's meshes.
    std::vector<size_t> static_;        // static and opaque, seen by the main camera
    std::vector<uint64_t> looks_;       // LookOf of each frame mesh in static_ (by mesh index)
    std::vector<uint64_t> frameLooks_;  // the looks of static_, sorted
    std::vector<char> inLayer_;         // by mesh index: drawn from the layer this frame
    std::vector<char> inStaticMap_;     // by mesh index: its shadow is in shadow_
    std::vector<size_t> cameraOrder_;
    std::vector<DrawItem> listScratch_;
    std::vector<size_t> opaqueScratch_, blendedScratch_, movingScratch_;
    std::vector<uint32_t> chunkScratch_;
    std::vector<glm::vec3> volumeTriangles_;
    std::vector<float> volumeScratch_;  // the same, as line vertices
    // World boxes around what the layer holds (where shadow volumes end).
    std::vector<ShadowVolumes::Box> staticBoxes_;
    // What reshapes in place in the layer (rippling water), by look: its mesh, the version of
    // the mesh last drawn there and when.
    struct Reshaping {
        uint64_t look = 0;
        MeshId mesh = 0;
        uint32_t drawn = 0;
        long painted = 0;
    };
    std::vector<Reshaping> reshaping_;
    std::vector<size_t> movingCasters_;  // this frame's casters outside the static map
    std::vector<float> distance_;
    bool sceneDrawn_ = false;    // a 3D pass drew the frame this time
    unsigned shadowMask_ = ~0u;  // layers whose instances cast shadows this frame

    std::vector<GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    std::vector<Instance> scratch_;
    std::vector<SpriteGpu> spriteScratch_;
    std::vector<float> lineScratch_;
};

}  // namespace engine
