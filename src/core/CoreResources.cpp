#include "core/CoreResources.h"

#include <string>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockColor.h"
#include "core/BombLook.h"
#include "core/DropLine.h"
#include "core/ExplosionFlash.h"
#include "core/FloatingText.h"
#include "core/ShadowColor.h"
#include "core/UpperKiller.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using engine::Node;

std::shared_ptr<engine::Material> Plain(glm::vec4 color, const char* shader = "Lit") {
    auto m = std::make_shared<engine::Material>(shader);
    m->SetColor("_BaseColor", color);
    return m;
}

// A cube with its own material instance and a BlockColor.
void MakeCube(Node& node, const std::shared_ptr<engine::Material>& material,
              const std::string& mesh = "Cube") {
    node.AddComponent<engine::MeshRenderer>(mesh, material->Clone());
    node.AddComponent<BlockColor>();
}

const glm::vec4 kPlainCube{0.86f, 0.87f, 0.90f, 1.0f};

// How far a landing-shadow mark floats above the face it marks: enough to stay in front of it in
// the depth buffer at the camera's distances and slant, too little to be seen as a gap.
constexpr float kShadowLift = 0.02f;

void RegisterPiece(const std::string& path, const std::vector<glm::ivec3>& cubes, bool rotated,
                   BlockType type, std::shared_ptr<engine::Material> material) {
    engine::Resources::Register(
        path, engine::Prefab{path, [=](Node& root) {
                                 auto* block = root.AddComponent<Block>();
                                 block->Rotated = rotated;
                                 block->Type = type;
                                 block->templatePath = path;
                                 if (type == BlockType::Bomb)
                                     block->explosionEffect =
                                         engine::Resources::Load("ExplosionEffect");
                                 for (const glm::ivec3& c : cubes) {
                                     Node* cube = root.AddChild("Cube");
                                     cube->SetLocalPosition(glm::vec3(c));
                                     if (type == BlockType::Bomb)
                                         BombLook::Dress(*cube, material);
                                     else
                                         MakeCube(*cube, material);
                                     block->waypoints.emplace_back(cube);
                                 }
                             }});
}

void RegisterShopModel(const SkinSetData& set, const std::vector<Color32>& palette) {
    const ModelData model = set.shopModel;
    std::vector<std::shared_ptr<engine::Material>> skins;
    for (const CubeLook& look : set.skins)
        skins.push_back(look.MakeMaterial());
    const bool colorize = set.colorizable;
    engine::Resources::Register(
        model.name, engine::Prefab{model.name, [=](Node& root) {
                                       for (size_t i = 0; i < model.cubes.size(); ++i) {
                                           Node* cube = root.AddChild("Cube");
                                           cube->SetLocalPosition(glm::vec3(model.cubes[i]));
                                           MakeCube(*cube, skins[i % skins.size()]);
                                           if (colorize && !palette.empty())
                                               cube->GetComponent<BlockColor>()->setColor(
                                                   palette[i % palette.size()]);
                                       }
                                   }});
}

void RegisterFixedTemplates() {
    using engine::Prefab;
    using engine::Resources;
    Resources::Register("Box",
                        Prefab{"Box", [](Node& root) { MakeCube(root, Plain(kPlainCube)); }});

    // A tile of the floor grid, authored upright (x-y plane); the field lays each copy flat with
    // a quarter turn about x.
    Resources::Register("Setka", Prefab{"Setka", [](Node& root) {
                                            auto* r = root.AddComponent<engine::MeshRenderer>(
                                                "Tile", Plain({0.80f, 0.84f, 0.90f, 1.0f}));
                                            r->castShadows = false;
                                        }});

    // The origin sits at a column's corner at the height of the column's top cube centre; the
    // visible mark lies half a cell higher and half a cell along x and z, on that cube's top face.
    // It floats a hair above the face: drawn exactly on it (or on the floor tile), the two would
    // fight in the depth buffer and the mark would show as stripes and torn triangles.
    Resources::Register(
        "Shadow",
        Prefab{"Shadow", [](Node& root) {
                   Node* mark = root.AddChild("Mark");
                   mark->SetLocalPosition(glm::vec3(0.5f, 0.5f + kShadowLift, 0.5f));
                   mark->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
                   mark->SetLocalScale(glm::vec3(0.86f, 0.86f, 1.0f));
                   // The mark and its drop line show through the stack in front.
                   auto* sprite = mark->AddComponent<engine::SpriteRenderer>();
                   sprite->shape = engine::SpriteShape::RoundRect;
                   sprite->showsThrough = true;
                   mark->AddComponent<ShadowColor>();
                   auto* line = root.AddComponent<engine::LineRenderer>();
                   line->width = 0.06f;
                   line->showsThrough = true;
                   root.AddComponent<DropLine>()->line = line;
               }});

    Resources::Register("TextX",
                        Prefab{"TextX", [](Node& root) { root.AddComponent<FloatingText>(); }});

    // The carrier of a lifted cube, with its beam up to the sky.
    Resources::Register("BlockUpKiller",
                        Prefab{"BlockUpKiller", [](Node& root) {
                                   auto* beam = root.AddComponent<engine::LineRenderer>();
                                   beam->width = 0.14f;
                                   beam->color = glm::vec4(0.55f, 0.95f, 1.0f, 0.75f);
                                   root.AddComponent<UpperKiller>()->line = beam;
                               }});

    // The blast's look builds its parts when it starts, and only in runs that draw.
    Resources::Register("ExplosionEffect", Prefab{"ExplosionEffect", [](Node& root) {
                                                      root.AddComponent<ExplosionFlash>();
                                                  }});
}

}  // namespace

void RegisterCoreResources() {
    if (!AuthoredData::loaded()) {
        std::string error;
        if (!AuthoredData::Load(&error))
            engine::Log::Error("{}", error);
    }
    RegisterFixedTemplates();
    for (const FigureData* f : AuthoredData::AllFigures())
        RegisterPiece("Figures/" + f->name, f->cubes, f->rotated, BlockType::Block,
                      Plain(kPlainCube));
    const SkinCatalogueData& skins = AuthoredData::Skins();
    for (const SkinSetData& set : skins.sets) {
        RegisterPiece(set.bomb.name, set.bomb.cubes, false, BlockType::Bomb,
                      set.bomb.look.MakeMaterial());
        // A saved game makes its falling piece again from "Figures/" + its name, bombs too.
        if (const engine::Prefab* bomb = engine::Resources::Load(set.bomb.name))
            engine::Resources::Register("Figures/" + set.bomb.name, *bomb);
        RegisterShopModel(set, skins.palette);
    }
}

}  // namespace game
