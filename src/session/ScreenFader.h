#pragma once
// Full-screen fade to and from black covering every scene change. The balance moves within
// [-fromOutDelay, fromInDelay + 1]; at 1 or more the screen is black, at 0 or less clear, so the
// parts of the range beyond 0 and 1 are hold times.

#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Gui.h"

namespace game {

enum class FadeState { In = 0, Out = 1, Stop = 2, InEnd = 3, OutEnd = 4 };

class ScreenFader : public engine::Component {
  public:
    ScreenFader();

    // Fade-then-load: set the scene name, then set fadeState to In.
    void SetSceneToLoad(const std::string& name) { sceneToLoadName = name; }
    // Leaves for `sceneName` the way every scene change that fades does: through `fader`
    // (fade to black, then load), or at once when the scene has no fader.
    static void FadeToScene(ScreenFader* fader, const std::string& sceneName);
    const std::optional<std::string>& sceneToLoad() const { return sceneToLoadName; }

    void Load() override;
    void Update() override;
    void OnGui() override;

    glm::vec4 fadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fadeBalance = 0.0f;
    FadeState fadeState = FadeState::Out;
    float fadeSpeed = 1.0f;
    float fromInDelay = 0.0f;
    float fromOutDelay = 0.0f;

    const std::shared_ptr<engine::Texture>& texture() const { return colorTexture; }

  private:
    std::optional<std::string> sceneToLoadName;
    std::shared_ptr<engine::Texture> colorTexture;
};

}  // namespace game
