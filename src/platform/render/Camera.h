#pragma once
// A camera at its node: it looks along the node's +z axis with +x to the right of the screen
// and +y up (the game's world is left-handed: x right, y up, z away from the viewer).

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace engine {

struct RenderCamera;

class Camera : public Component {
  public:
    enum class Clear { Sky, SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    // Moves the view's centre off the camera's axis, as a shifting lens does, in half-sizes of
    // the view: (0.2, 0) shows what lay a tenth of the width further left.
    glm::vec2 lensShift{0.0f};
    // Where the picture is taken from, in the node's own space (the node's turn stays the
    // view's): the node keeps the place the game reads of it while the view is drawn from
    // further back or higher up.
    glm::vec3 eyeOffset{0.0f};
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as screen fractions
    Clear clear = Clear::Sky;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    float depth = 0.0f;          // cameras draw in increasing depth
    unsigned cullingMask = ~0u;  // bit i set: draws renderers of layer i

    // View matrix in the renderer's right-handed GL eye space. The world's z is mirrored, which
    // also flips triangle winding: with this view, world-space counter-clockwise faces appear
    // clockwise, so the renderer sets glFrontFace(GL_CW) (or culls accordingly).
    glm::mat4 ViewMatrix() const;
    // The point the view is drawn from, in the world.
    glm::vec3 EyePosition() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The lens as the renderer takes it: field of view, clip planes, orthographic size and lens
    // shift (the rest of the RenderCamera is left as it starts).
    RenderCamera Lens() const;
    // Screen point (pixels, origin bottom left) of a world point, z = distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, float screenWidth,
                                 float screenHeight) const;
};

// The scene's one directional light.
class Light : public Component {
  public:
    glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    // The light shines along its node's +z axis.
};

// Per-scene look: sky gradient, ambient light, fog.
class RenderSettings : public Component {
  public:
    glm::vec4 skyTop{0.10f, 0.30f, 0.70f, 1.0f};
    glm::vec4 skyHorizon{0.70f, 0.90f, 0.95f, 1.0f};
    glm::vec4 ambient{0.45f, 0.48f, 0.55f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1.0f};
    float fogStart = 30.0f, fogEnd = 120.0f;
};

}  // namespace engine
