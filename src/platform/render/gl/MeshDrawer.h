#pragma once
// Draws lists of mesh instances with the lit program, and the sky: what the static layer and the
// moving things alike are drawn with.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GLMeshes.h"

namespace engine::gl {

struct PassContext;
struct Program;
struct ShadowMap;

// The stencil bit that marks what reshapes in place (water) where it is in front.
constexpr GLuint kReshapeBit = 0x80;

class MeshDrawer {
  public:
    explicit MeshDrawer(PassContext& ctx) : ctx_(ctx) {}

    // Draws the listed meshes: opaque ones sorted by mesh and front to back, blended ones back
    // to front. `layerOut` draws into the static layer (its own shadows only). `planes` (the
    // view frustum's, or nullptr) lets large meshes skip patches out of view.
    void Draw(const RenderFrame& frame, const std::vector<size_t>& meshes, const glm::mat4& view,
              const glm::mat4& viewProj, const glm::vec3& cameraPos, bool mirrored, bool blended,
              bool layerOut, const glm::vec4* planes);
    // Draws the listed meshes again where what was drawn before hides them, see-through and back
    // to front (MeshInstance::showsThrough); the depth buffer is left as it is.
    void DrawHidden(const RenderFrame& frame, const std::vector<size_t>& meshes,
                    const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos,
                    bool mirrored);
    // The sky behind everything drawn so far.
    void DrawSky(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& viewProj,
                 bool upsideDown);

  private:
    enum class Mode { Opaque, Blended, Hidden };
    void DrawList(const RenderFrame& frame, const std::vector<size_t>& meshes,
                  const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos,
                  bool mirrored, Mode mode, bool layerOut, const glm::vec4* planes);
    // One entry of a draw list: the run key (mesh * 2 + dissolving) and the mesh index.
    using DrawItem = std::pair<int, size_t>;
    void SetLitUniforms(Program& program, const RenderFrame& frame, const glm::mat4& viewProj,
                        const glm::vec3& cameraPos, const ShadowMap* map);

    PassContext& ctx_;
    std::vector<DrawItem> list_;
    std::vector<float> distance_;
    std::vector<Instance> instances_;
};

}  // namespace engine::gl
