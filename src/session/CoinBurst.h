#pragma once
// The gold-coin burst from the money counter: coins fly out while it plays, at a rate set by
// the amount just earned.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class CoinBurst : public engine::Component {
  public:
    void Update() override;
    void OnGui() override;

    void Play();
    void Pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    float emissionRate = 0.0f;       // coins per second while playing
    float duration = 0.6f;           // seconds of emission per Play
    glm::vec2 origin{0.12f, 0.04f};  // screen fraction, origin top left

    int liveCoins() const { return static_cast<int>(coins_.size()); }

  private:
    struct Coin {
        glm::vec2 pos, vel;
        float age;
    };
    std::vector<Coin> coins_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace game
