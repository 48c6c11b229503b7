/*
 * Simulates and draws the coins as plain particles. Play only opens the emission window; Update
 * moves and ages the coins, drops the old ones and adds new ones while the window lasts, and OnGui
 * paints what is left. Coins in flight finish their life after emission stops or is paused.
 */
#include "session/CoinBurst.h"

#include <cmath>

#include <algorithm>
#include "platform/device/Input.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kCoinLife = 0.8f;
constexpr int kMaxCoins = 64;
}  // namespace

// Restarts the emission time, also in the middle of a burst; live coins stay.
void CoinBurst::Play() {
    playing_ = true;
    playTime_ = 0.0f;
}

void CoinBurst::Update() {
    // Real time: the burst also plays behind the pause of the game-over screen.
    const float dt = engine::Time::unscaledDeltaTime();
    for (auto& c : coins_) {
        c.age += dt;
        c.vel.y += 900.0f * dt;
        c.pos += c.vel * dt;
    }
    std::erase_if(coins_, [](const Coin& c) { return c.age > kCoinLife; });
    if (!playing_)
        return;
    playTime_ += dt;
    // Fractions of a coin carry over: 40 coins per second at 0.016 s a frame gives 0.64, so the
    // first coin leaves in the second frame.
    emitCarry_ += emissionRate * dt;
    auto next = [this] {
        // The upper 24 bits over 2^24 give a value from 0 up to, not including, 1.
        coinRandom_ = coinRandom_ * 1664525u + 1013904223u;
        return static_cast<float>(coinRandom_ >> 8) / static_cast<float>(1u << 24);
    };
    while (emitCarry_ >= 1.0f && static_cast<int>(coins_.size()) < kMaxCoins) {
        emitCarry_ -= 1.0f;
        const float a = -1.2f - next() * 0.8f;
        const float speed = 300.0f + next() * 300.0f;
        coins_.push_back({{0.0f, 0.0f}, {std::cos(a) * speed, std::sin(a) * speed * 0.5f}, 0.0f});
    }
    // At the coin limit the backlog is dropped, or it would burst out once room appears.
    if (emitCarry_ >= 1.0f)
        emitCarry_ = 0.0f;
    if (playTime_ >= duration)
        playing_ = false;
}

void CoinBurst::OnGui() {
    const float s = std::min(static_cast<float>(engine::Input::screenWidth()) / 1080.0f,
                             static_cast<float>(engine::Input::screenHeight()) / 1920.0f);
    // From the middle of the widget it sits on (the money's coin), wherever the screen's
    // arrangement puts it; from `origin` off a canvas.
    glm::vec2 o{origin.x * static_cast<float>(engine::Input::screenWidth()),
                origin.y * static_cast<float>(engine::Input::screenHeight())};
    if (const auto* rt = node()->GetComponent<engine::RectTransform>(); rt && rt->canvas()) {
        const glm::vec2 at = rt->ScreenRect().centre();
        o = {at.x, static_cast<float>(engine::Input::screenHeight()) - at.y};
    }
    for (const auto& c : coins_) {
        const float fade = 1.0f - c.age / kCoinLife;
        engine::Gui::DrawCircle(o + c.pos * s, 14.0f * s, {1.0f, 0.8f, 0.2f, fade});
    }
}

}  // namespace game
