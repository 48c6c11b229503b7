#pragma once
// A plain description of one 3D frame, filled from the scene graph and drawn by a Renderer.
// World space is the game's: x right, y up, z away from the viewer. Colours are floats in 0..1.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;

using MeshId = int;
// Meshes every renderer knows (see MeshLibrary).
constexpr MeshId kMeshCube = 0;  // bevelled unit cube centred on the origin
constexpr MeshId kMeshTile = 1;  // floor tile: unit square in the x-y plane facing -z, with a rim
constexpr MeshId kMeshQuad = 2;  // unit square in the x-y plane facing -z

struct RenderMaterial {
    glm::vec4 baseColor{1.0f};
    glm::vec3 emission{0.0f};
    // Dissolve: while playingForward > 0 the surface burns away from the game time appearFxTime on.
    float playingForward = 0.0f;
    float appearFxTime = 0.0f;
    bool bevel = true;   // soft edges; off: hard flat faces
    float alpha = 1.0f;  // multiplies baseColor.a; below 1 the instance is blended
    bool unlit = false;  // colour as is, no light or shadow
};

struct MeshInstance {
    MeshId mesh = kMeshCube;
    RenderMaterial material;
    glm::mat4 world{1.0f};
    int layer = 0;  // bit index tested against a camera's layer mask
    bool castsShadows = true;
    bool receivesShadows = true;
    // Expected to look the same in the next frames (it has not moved or changed for a while):
    // a renderer may draw it once into a cached layer and reuse that while it stays so.
    bool isStatic = false;
    // Stays in place while only its mesh changes (rippling water): a renderer may keep it in a
    // cached layer too and redraw it there now and then.
    bool reshapesInPlace = false;
    // Where something stands in front of it, it shows through, see-through over what hides it
    // (the falling piece in a deep well): drawn every frame, never held in a cached layer.
    bool showsThrough = false;
    // LookOf of the instance, with and without its mesh's version, when whoever filled the
    // frame worked them out already (0: not yet).
    uint64_t look = 0, placeLook = 0;
};

// A hash of everything that decides how an instance looks (mesh and its version, placement,
// material, layer, shadow flags): equal looks draw equal pixels. Without the mesh's version it
// tells where and how an instance stands, whatever shape its mesh has now.
uint64_t LookOf(const MeshInstance& instance, bool withMeshVersion = true);

enum class SpriteShape { Rect, RoundRect, Circle, Ring };

// A unit quad (x-y plane, centred) placed by `world`; with faceCamera only the position and
// scale of `world` are used and the quad turns to face the camera.
struct SpriteInstance {
    glm::mat4 world{1.0f};
    bool faceCamera = false;
    glm::vec4 color{1.0f};
    SpriteShape shape = SpriteShape::Rect;
    std::shared_ptr<const Texture> texture;  // optional, tinted by color
    int layer = 0;
    bool showsThrough = false;  // as a mesh's: hidden parts drawn see-through over what hides them
};

// A polyline of constant width (world units) that faces the camera; with `segments`, separate
// lines between the points taken in pairs (an outline of many edges in one strip).
struct LineStrip {
    std::vector<glm::vec3> points;
    float width = 0.1f;
    glm::vec4 color{1.0f};
    bool loop = false;
    bool segments = false;
    int layer = 0;
    bool showsThrough = false;  // as a mesh's: hidden parts drawn see-through over what hides them
};

// A round, camera-facing particle.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // diameter in world units
    glm::vec4 color{1.0f};
    int layer = 0;
};

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.45f, 0.48f, 0.55f};
    bool shadows = true;
    // Region the shadow map covers; by default it fits every shadow caster.
    std::optional<glm::vec3> shadowCentre;
    float shadowRadius = 0.0f;
};

struct RenderCamera {
    enum class Clear { Sky, SolidColor, DepthOnly, Nothing };

    glm::mat4 view{1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;               // half the view height
    glm::vec2 lensShift{0.0f};                   // the view's centre off the axis (Camera)
    std::optional<glm::mat4> projection;         // replaces the five values above when set
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as screen fractions
    Clear clear = Clear::Sky;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    float order = 0.0f;        // cameras draw in increasing order
    unsigned layerMask = ~0u;  // bit i set: draws things of layer i

    glm::mat4 ProjectionFor(float aspect) const;
};

struct RenderFrame {
    float time = 0.0f;  // game time in seconds (drives the dissolve)
    glm::vec3 skyTop{0.10f, 0.30f, 0.70f};
    glm::vec3 skyHorizon{0.70f, 0.90f, 0.95f};
    bool fog = false;
    glm::vec3 fogColor{0.7f, 0.8f, 0.9f};
    float fogStart = 30.0f, fogEnd = 120.0f;
    DirectionalLight light;
    std::vector<RenderCamera> cameras;
    std::vector<MeshInstance> meshes;
    std::vector<SpriteInstance> sprites;
    std::vector<LineStrip> lines;
    std::vector<ParticleInstance> particles;

    // Empties the lists (keeping their storage) and puts every setting back to its default.
    void Clear() {
        const RenderFrame defaults;
        time = defaults.time;
        skyTop = defaults.skyTop;
        skyHorizon = defaults.skyHorizon;
        fog = defaults.fog;
        fogColor = defaults.fogColor;
        fogStart = defaults.fogStart;
        fogEnd = defaults.fogEnd;
        light = defaults.light;
        cameras.clear();
        meshes.clear();
        sprites.clear();
        lines.clear();
        particles.clear();
    }
};

}  // namespace engine
