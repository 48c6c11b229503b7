#pragma once
// On the falling piece's root: draws its turns over a tenth of a second. The rules turn the
// piece's cubes at once (its cells, landing rows and shadow change in that frame); while a turn
// is drawn, the cubes' renderers are hidden and copies of them turn in their place from the
// piece's last pose to the new one, about the root, following its fall and moves. So a roll shows
// even where the cells come out the same (a cube, a square slab turned about its middle). A turn
// asked for while one is drawn goes on from the drawn pose; a refused one is drawn as a nudge
// toward the turn and back. A piece that lands or goes meanwhile shows its own cubes again.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class TurnEasing : public engine::Component {
  public:
    static constexpr float kTurnSeconds = 0.1f;
    static constexpr float kNudgeSeconds = 0.16f, kNudgeDegrees = 12.0f;

    // The one on `root`, made when there is none.
    static TurnEasing* On(engine::Node* root);

    // The piece has just turned; before, its root stood at `fromPosition` turned by
    // `fromRotation` (world).
    void Turned(const glm::quat& fromRotation, const glm::vec3& fromPosition);
    // A turn about the world's `axis` by `degrees` was asked for and refused.
    void Refused(const glm::vec3& axis, float degrees);

    void Update() override;
    void OnDestroy() override;

    bool drawing() const { return !copies_.empty(); }
    // How the drawn piece stands off the real one now: turned by this about the root.
    glm::quat drawnTurn() const;

  private:
    struct Copy {
        engine::Ref<engine::MeshRenderer> hidden;  // the cube's own renderer
        engine::Ref<engine::Node> drawn;           // the copy in its place
    };
    void Show();
    void Place();
    void Finish();

    std::vector<Copy> copies_;
    glm::quat turnFrom_{1, 0, 0, 0};  // the drawn turn off the real one when the turn began
    glm::vec3 shiftFrom_{0.0f};       // the drawn root off the real one then (a kick)
    float turnElapsed_ = kTurnSeconds;
    glm::vec3 nudgeAxis_{1, 0, 0};
    float nudgeDegrees_ = 0.0f;
    float nudgeElapsed_ = kNudgeSeconds;
};

}  // namespace game
