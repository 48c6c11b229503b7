#pragma once
// The next-piece preview: an inert copy of the next piece under this node, a holder away from
// the well that only the preview camera sees (through the preview's renderer layer). The holder
// turns slowly in real time, so the piece also turns while play is paused.

#include <memory>
#include <string>

#include "core/BlockColor.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Resources.h"

namespace game {

class NextPiecePreview : public engine::Component {
  public:
    // Turns the holder.
    void Update() override;

    // Replaces the shown piece by an inert copy of `Brick` (it never registers with the field).
    // With a material and a mesh every cube gets them (and `color` when colorizable) and casts no
    // shadow; without them the copy keeps its own look (a bomb).
    void Show(const engine::Prefab* Brick, Color32 color, bool colorizable,
              std::shared_ptr<engine::Material> mat, const std::string& mesh);

    // Renderer layer of the preview: the preview camera draws only this layer, the main camera
    // everything else.
    int layer = 5;

  private:
    float angle_ = 0.0f;
};

}  // namespace game
