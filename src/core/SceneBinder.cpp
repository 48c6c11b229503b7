/*
 * Finds a scene's controllers and hands them out through one remembered registry component. Load
 * and the accessors share the same lookup, so whichever runs first fills a reference and later
 * calls reuse it.
 */
#include "core/SceneBinder.h"

#include "core/BlockController.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace game {
namespace {

// A reference already set is kept. A search that finds nothing leaves it empty, so the next access
// searches again.
template <typename T>
T* Resolve(engine::Ref<T>& ref, engine::Scene* scene) {
    if (!ref && scene)
        ref = scene->FindObjectOfType<T>();
    return ref.get();
}

}  // namespace

SceneBinder* SceneBinder::instance() {
    if (SceneBinder* remembered = s_Instance.get())
        return remembered;
    engine::Scene* scene = engine::ActiveScene();
    if (!scene)
        return nullptr;
    s_Instance = scene->FindObjectOfType<SceneBinder>();
    if (!s_Instance) {
        engine::Node* node = scene->CreateNode("SceneBinder");
        s_Instance = node->AddComponent<SceneBinder>();
        engine::Log::Info(
            "Could not locate an SceneBinder object. SceneBinder was Generated Automaticly.");
    }
    return s_Instance.get();
}

void SceneBinder::Load() {
    engine::Scene* s = scene();
    Resolve(_uIController, s);
    Resolve(_blockController, s);
    Resolve(_planeController, s);
    Resolve(_generator, s);
}

// Forgets the registry; a later instance() call would search the active scene again.
void SceneBinder::OnApplicationQuit() {
    s_Instance.reset();
}

PlaySession* SceneBinder::uIController() {
    return Resolve(_uIController, scene());
}
BlockController* SceneBinder::blockController() {
    return Resolve(_blockController, scene());
}
// Converting to the base type needs the full BlockController definition, so its header must stay
// included.
PieceSupply* SceneBinder::pieceSupply() {
    return blockController();
}
PlaneController* SceneBinder::planeController() {
    return Resolve(_planeController, scene());
}
Generator* SceneBinder::generator() {
    return Resolve(_generator, scene());
}

}  // namespace game
