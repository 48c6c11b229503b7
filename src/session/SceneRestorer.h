#pragma once
// Save and restore of a running game. For now saving is not implemented: SaveScene only logs,
// ClearSaves blocks later saves of this scene.

#include "platform/engine/Component.h"

namespace game {

class SceneRestorer : public engine::Component {
  public:
    void SaveScene();
    void ClearSaves();
    bool ClearS = false;

  private:
    bool told_ = false;
};

}  // namespace game
