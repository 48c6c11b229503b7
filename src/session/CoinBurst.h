#pragma once
// The gold-coin burst from the money counter: coins fly out while it plays, at a rate set by
// the amount just earned. On a widget (the counter's coin) it bursts from the widget's middle.

#include <cstdint>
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
    glm::vec2 origin{0.12f, 0.04f};  // off a widget: a screen fraction, origin top left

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
    // Coin directions are cosmetic and drawn from a generator of their own, so the game's seeded
    // sequence stays the same whether or not coins are shown.
    std::uint32_t coinRandom_ = 0x9e3779b9u;
};

}  // namespace game
