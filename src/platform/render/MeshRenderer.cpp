/*
 * Makes a default material on first access, so material() can return a reference.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!material_)
        material_ = std::make_shared<Material>();
    return *material_;
}

}  // namespace engine
