#include "platform/render/RenderFrame.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 RenderCamera::ProjectionFor(float aspect) const {
    if (projection)
        return *projection;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace engine
