/*
 * Shows a copy of a piece's template under this component's node and keeps that node turning. Show
 * removes the old copy, strips the new one of its Block, moves its renderers to the preview's
 * layer and, given a material and a mesh, dresses its cubes. Update turns the holder and not the
 * copy, so a new piece carries on at the angle the last one had reached.
 */
#include "session/NextPiecePreview.h"

#include <cmath>
#include <vector>

#include "core/Block.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void NextPiecePreview::Update() {
    // At 40 degrees a second a full turn takes 9 s. The wrap at 360 keeps the float small, so the
    // steps stay exact.
    angle_ = std::fmod(angle_ + engine::Time::unscaledDeltaTime() * 40.0f, 360.0f);
    node()->SetLocalEulerAngles({20.0f, angle_, 0.0f});
}

void NextPiecePreview::Show(const engine::Prefab* Brick, Color32 color, bool colorizable,
                            std::shared_ptr<engine::Material> mat, const std::string& mesh) {
    engine::Node* holder = node();
    // The old copy goes first, so a missing template leaves the holder empty.
    if (holder->childCount() > 0)
        engine::Destroy(holder->child(0));
    if (!Brick || !*Brick) {
        engine::Log::Warning("NextBlock: no piece template to show");
        return;
    }
    engine::Node* copy = engine::Instantiate(*Brick, nullptr);
    if (!copy)
        return;
    if (Block* b = copy->GetComponent<Block>())
        engine::Destroy(b);
    copy->SetParent(holder, false);
    copy->SetLocalPosition(glm::vec3(0.0f));
    copy->SetLocalScale(glm::vec3(1.0f));
    copy->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Everything the copy draws, the parts of a cube too (a bomb's fuse and spark): a part left
    // on the world's layer would show beside the well.
    std::vector<engine::MeshRenderer*> meshes;
    copy->GetComponentsInChildren(meshes);
    for (engine::MeshRenderer* r : meshes)
        r->layer = layer;
    std::vector<engine::SpriteRenderer*> sprites;
    copy->GetComponentsInChildren(sprites);
    for (engine::SpriteRenderer* s : sprites)
        s->layer = layer;
    if (!mat || mesh.empty())
        return;
    for (engine::Node* cube : copy->children()) {
        auto* r = cube->GetComponent<engine::MeshRenderer>();
        if (!r)
            continue;
        // Each cube gets its own clone, so changing one cube's material leaves the others alone.
        r->SetMaterial(mat->Clone());
        r->SetMesh(mesh);
        if (colorizable)
            if (auto* c = cube->GetComponent<BlockColor>())
                c->setColor(color);
        r->castShadows = false;
    }
}

}  // namespace game
