#pragma once
// The registry of a level scene: it hands every component the scene's one field, falling-piece
// controller, generator, session controller, save/restore component and level setting.
//
// Core sees the session controller only as the PlaySession it calls; the save/restore component
// lives above core, so the registry only keeps and hands out the reference the scene sets.

#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class BlockController;
class Generator;
class LevelSetting;
class PieceSupply;
class PlaneController;
class SceneRestorer;

class SceneBinder : public engine::Component {
  public:
    // The registry of the loaded scene: the remembered one while it exists, else the first in
    // the scene, else a new one on a node "SceneBinder" (with a message in the log). nullptr
    // only when no scene is loaded at all.
    static SceneBinder* instance();

    // Looks up each controller reference the scene did not set: the session controller as the
    // first component implementing PlaySession. The level setting and the save/restore
    // component are never looked up.
    void Load() override;
    void OnApplicationQuit() override;

    // The references; a controller reference that is empty is looked up on access as well, so
    // components may ask in their load step whatever the order of loads.
    PlaySession* uIController();
    BlockController* blockController();
    // The falling-piece controller as the field sees it.
    PieceSupply* pieceSupply();
    PlaneController* planeController();
    Generator* generator();
    SceneRestorer* sceneRestorer() const { return _sceneRestorer.get(); }
    LevelSetting* levelSetting() const { return _levelSetting.get(); }

    engine::Ref<PlaySession> _uIController;
    engine::Ref<BlockController> _blockController;
    engine::Ref<PlaneController> _planeController;
    engine::Ref<Generator> _generator;
    engine::Ref<SceneRestorer> _sceneRestorer;
    engine::Ref<LevelSetting> _levelSetting;

  private:
    static inline engine::Ref<SceneBinder> s_Instance;
};

}  // namespace game
