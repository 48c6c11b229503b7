/*
 * Slides and scales a planet picture a step per frame. The four From methods only record a move;
 * Update carries it out from wherever the node stands, so the caller has to put the node at its
 * starting place and scale.
 */
#include "shops/PlanetScr.h"

#include <glm/geometric.hpp>

#include "core/SmoothDamp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "shops/LevelShop.h"
#include "shops/PlanetGlobe.h"

namespace game {

void PlanetScr::Update() {
    if (finished_ || EndPos == glm::vec3(0.0f))
        return;
    const float dt = engine::Time::deltaTime();
    glm::vec3 p = node()->localPosition();
    // Only x is moved, yet the arrival test below measures the full distance, so the node's y and
    // z must already match EndPos.
    p.x = SmoothDamp(p.x, EndPos.x, yVelocity, smoothTime, dt);
    node()->SetLocalPosition(p);
    node()->SetLocalScale(SmoothDamp(node()->localScale(), EndSize, velocity, smoothTime, dt));
    // Only the planet leaving the centre ends the move: the incoming one stays.
    if (glm::distance(node()->localPosition(), EndPos) < 0.2f && EndPos != StandartCoord) {
        // Set before the shop is called, so the arrival is reported once; the node is destroyed
        // only after that call.
        finished_ = true;
        if (PlanetController)
            PlanetController->CreatedToSelect();
        engine::Destroy(node());
    }
}

void PlanetScr::SetMove(glm::vec3 startPos, glm::vec3 startSize, glm::vec3 endPos,
                        glm::vec3 endSize) {
    StartPos = startPos;
    StartSize = startSize;
    EndPos = endPos;
    EndSize = endSize;
}

void PlanetScr::FromRightToCenter() {
    SetMove(NextCoord, NextSize, StandartCoord, StandartSize);
}

void PlanetScr::FromLeftToCenter() {
    SetMove(PreviousCoord, PreviousSize, StandartCoord, StandartSize);
}

void PlanetScr::FromCenterToLeft() {
    SetMove(StandartCoord, StandartSize, PreviousCoord, PreviousSize);
}

void PlanetScr::FromCenterToRight() {
    SetMove(StandartCoord, StandartSize, NextCoord, NextSize);
}

void PlanetScr::SetSprite(const LevelInShop& planet) {
    if (globe)
        globe->Build(planet);
}

// Has to follow SetSprite, since building the globe clears the tint.
void PlanetScr::SetAlpha() {
    if (globe)
        globe->SetTint(glm::vec4(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f));
}

}  // namespace game
