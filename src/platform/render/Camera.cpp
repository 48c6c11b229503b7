/*
 * Builds view and projection matrices from the node's pose and the lens fields afresh on each
 * call, and chains them to map world points to pixels.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Node.h"
#include "platform/render/RenderFrame.h"

namespace engine {

glm::vec3 Camera::EyePosition() const {
    return node()->position() + node()->rotation() * eyeOffset;
}

glm::mat4 Camera::ViewMatrix() const {
    // Mirror z so the camera's forward (+z in the world) becomes -z of the GL eye space.
    glm::mat4 unscaled =
        glm::translate(glm::mat4(1.0f), EyePosition()) * glm::mat4_cast(node()->rotation());
    // The mirror stands on the left so that it flips z after the inverse, along the camera's own
    // axis.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(unscaled);
}

RenderCamera Camera::Lens() const {
    RenderCamera rc;
    rc.fieldOfView = fieldOfView;
    rc.nearClip = nearClip;
    rc.farClip = farClip;
    rc.orthographic = orthographic;
    rc.orthographicSize = orthographicSize;
    rc.lensShift = lensShift;
    return rc;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return Lens().ProjectionFor(aspect);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float screenWidth,
                                     float screenHeight) const {
    float vw = viewport.z * screenWidth, vh = viewport.w * screenHeight;
    glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    // The aspect is the viewport's, not the screen's; the floor of 1 avoids dividing by zero
    // height.
    glm::vec4 clip = ProjectionMatrix(vw / std::max(1.0f, vh)) * eye;
    if (clip.w == 0.0f)
        return {0, 0, 0};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Screen width 800, viewport x and width 0.5: ndc.x 0 gives 400 + 0.5 * 400 = 600. Behind the
    // eye, z is negative.
    return {viewport.x * screenWidth + (ndc.x * 0.5f + 0.5f) * vw,
            viewport.y * screenHeight + (ndc.y * 0.5f + 0.5f) * vh, -eye.z};
}

}  // namespace engine
