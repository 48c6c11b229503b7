#pragma once
// The logo sequence: uncover the logo, let it shine, cover it again, then open the level played
// last. Expects its fader to start in Stop.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "session/ScreenFader.h"

namespace game {

class LogoFade : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    engine::Ref<ScreenFader> fader;
    // Asked to play "Shining" after 2.5 s; may be empty (no logo animation).
    std::function<void(const char* state)> Logo;
};

}  // namespace game
