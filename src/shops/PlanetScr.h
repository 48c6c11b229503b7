#pragma once
// A planet picture of the planet shop and its slide: from one of three places (the centre and
// the two sides) to another, the horizontal position and the scale each smoothed towards the end.
// The planet that leaves the centre tells its shop when it has arrived and removes itself.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class LevelShop;
class PlanetGlobe;
struct LevelInShop;

class PlanetScr : public engine::Component {
  public:
    glm::vec3 StandartCoord{0.0f, 4.0f, 0.0f}, StandartSize{1.0f};
    glm::vec3 PreviousCoord{-14.0f, 4.0f, 0.0f}, PreviousSize{0.35f};
    glm::vec3 NextCoord{14.0f, 4.0f, 0.0f}, NextSize{0.35f};
    glm::vec3 StartPos{0.0f}, StartSize{0.0f};
    // (0, 0, 0), the initial value, means no move.
    glm::vec3 EndPos{0.0f}, EndSize{0.0f};
    float smoothTime = 0.3f;
    float yVelocity = 0.0f;
    glm::vec3 velocity{0.0f};
    engine::Ref<LevelShop> PlanetController;
    // The picture itself (a child of this node).
    engine::Ref<PlanetGlobe> globe;

    void Update() override;

    void FromLeftToCenter();
    void FromRightToCenter();
    void FromCenterToLeft();
    void FromCenterToRight();
    // Shows `planet` (its globe, at full colour).
    void SetSprite(const LevelInShop& planet);
    // Greys the picture: a planet not yet within reach.
    void SetAlpha();
    void SetPlanetController(LevelShop* shop) { PlanetController = shop; }

  private:
    void SetMove(glm::vec3 startPos, glm::vec3 startSize, glm::vec3 endPos, glm::vec3 endSize);
    bool finished_ = false;
};

}  // namespace game
