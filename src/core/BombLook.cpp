#include "core/BombLook.h"

#include "core/BlockColor.h"
#include "core/BombFuse.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using glm::vec3;
using glm::vec4;

// The body rests on the cell's floor and fills most of the cell, so it reads as big as a cube
// from the high camera; the cap and fuse stand above it.
constexpr vec3 kBodyCentre{0.0f, -0.06f, 0.0f};
constexpr float kBodyRadius = 0.44f;

engine::MeshData Body() {
    return engine::MeshBuilder().AddSphere(kBodyCentre, kBodyRadius, vec4(1.0f), 20, 12).Build();
}

// The cap, its rim and the fuse: blocks stepping up and out towards the spark, in the game's
// voxel look.
engine::MeshData Fuse() {
    const vec4 metal(0.58f, 0.60f, 0.64f, 1.0f), rim(0.40f, 0.42f, 0.46f, 1.0f),
        cord(0.80f, 0.64f, 0.42f, 1.0f);
    engine::MeshBuilder b;
    b.AddBox({0.0f, 0.39f, 0.0f}, {0.28f, 0.12f, 0.28f}, metal, 0.03f);
    b.AddBox({0.0f, 0.465f, 0.0f}, {0.18f, 0.05f, 0.18f}, rim, 0.012f);
    const vec3 steps[] = {
        {0.0f, 0.52f, 0.0f}, {0.04f, 0.58f, 0.0f}, {0.09f, 0.63f, 0.0f}, {0.14f, 0.68f, 0.0f}};
    for (const vec3& s : steps)
        b.AddBox(s, vec3(0.075f), cord, 0.012f);
    return b.Build();
}

engine::MeshData Ball() {
    return engine::MeshBuilder().AddSphere(vec3(0.0f), 0.5f).Build();
}

void RegisterOnce(const char* name, engine::MeshData (*build)()) {
    if (engine::MeshLibrary::Find(name) < 0)
        engine::MeshLibrary::Register(name, build());
}

engine::SpriteRenderer* Glow(engine::Node& node, vec4 color) {
    auto* s = node.AddComponent<engine::SpriteRenderer>();
    s->shape = engine::SpriteShape::Circle;
    s->faceCamera = true;
    s->color = color;
    return s;
}

}  // namespace

void BombLook::RegisterMeshes() {
    RegisterOnce(kBodyMesh, &Body);
    RegisterOnce(kFuseMesh, &Fuse);
    RegisterOnce(kBallMesh, &Ball);
}

void BombLook::Dress(engine::Node& cube, const std::shared_ptr<engine::Material>& material) {
    // Runs that draw nothing never need the meshes.
    if (engine::Application::FramesDrawn())
        RegisterMeshes();
    auto* body = cube.AddComponent<engine::MeshRenderer>(kBodyMesh, material->Clone());
    cube.AddComponent<BlockColor>();

    engine::Node* fuse = cube.AddChild("Fuse");
    auto cord = std::make_shared<engine::Material>("Lit");
    cord->SetColor("_BaseColor", vec4(1.0f));
    fuse->AddComponent<engine::MeshRenderer>(kFuseMesh, std::move(cord));

    engine::Node* spark = cube.AddChild("Spark");
    spark->SetLocalPosition(kSparkAt);
    // The halo first: sprites at one depth are drawn in the scene's order, and the core goes over
    // it.
    engine::Node* halo = spark->AddChild("Halo");
    engine::Node* core = spark->AddChild("Core");
    auto* fuseFx = cube.AddComponent<BombFuse>();
    fuseFx->body = body;
    fuseFx->sparkCore = Glow(*core, vec4(1.0f, 0.95f, 0.7f, 1.0f));
    fuseFx->sparkHalo = Glow(*halo, vec4(1.0f, 0.55f, 0.15f, 0.45f));
    core->SetLocalScale(vec3(0.16f));
    halo->SetLocalScale(vec3(0.34f));
}

}  // namespace game
