/*
 * Covers the screen with a tinted 1 x 1 texture and moves its opacity through fadeBalance. The
 * balance runs past the visible range 0 to 1 by fromOutDelay below and fromInDelay above, which
 * holds the clear or covered screen for a while. FadeToScene() stores the target and starts the In
 * state; Update() moves the balance and loads the scene once it passes the top; OnGui() draws the
 * clamped alpha.
 */
#include "session/ScreenFader.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace game {

ScreenFader::ScreenFader() {
    colorTexture = std::make_shared<engine::Texture>(1, 1);
    colorTexture->SetPixel(0, 0, {0.0f, 0.0f, 0.0f, 1.0f});
    colorTexture->Apply();
}

void ScreenFader::FadeToScene(ScreenFader* fader, const std::string& sceneName) {
    // Without a fader the scene is loaded immediately, with no fade.
    if (fader) {
        fader->SetSceneToLoad(sceneName);
        fader->fadeState = FadeState::In;
    } else if (auto* app = engine::Application::instance()) {
        app->LoadScene(sceneName);
    }
}

void ScreenFader::Load() {
    // Every scene with a fader starts fully covered.
    fadeBalance = fromInDelay + 1.0f;
}

void ScreenFader::Update() {
    // The drawn alpha is the balance before this frame's change.
    fadeColor.a = fadeBalance;

    const float top = fromInDelay + 1.0f;
    // With fromInDelay = 0.5 the top is 1.5: the screen is black from 1.0 on and the load waits
    // for the rest. The test is strict and the balance is set back to the top, so the load isn't
    // requested again on the next frame.
    if (fadeBalance > top) {
        fadeState = FadeState::InEnd;
        fadeBalance = top;
        if (sceneToLoadName)
            if (auto* app = engine::Application::instance())
                app->LoadScene(*sceneToLoadName);
    }
    const float bottom = -fromOutDelay;
    if (fadeBalance < bottom) {
        fadeState = FadeState::OutEnd;
        fadeBalance = bottom;
        return;
    }
    switch (fadeState) {
        case FadeState::In:
            fadeBalance += engine::Time::deltaTime() * fadeSpeed;
            break;
        case FadeState::Out:
            fadeBalance -= engine::Time::deltaTime() * fadeSpeed;
            break;
        case FadeState::InEnd:
            fadeBalance = top;
            break;
        case FadeState::OutEnd:
            fadeBalance = bottom;
            break;
        case FadeState::Stop:
            break;
    }
}

void ScreenFader::OnGui() {
    glm::vec4 tint = fadeColor;
    // The balance can lie outside 0 to 1 during the delays, so it is clamped only for drawing.
    tint.a = std::clamp(tint.a, 0.0f, 1.0f);
    if (tint.a <= 0.0f)
        return;  // fully clear: nothing to draw
    // In front of the play screen's depth of -1, behind the save notice at -100.
    engine::Gui::SetDepth(-2);
    engine::Gui::SetColor(tint);
    engine::Gui::DrawTexture({0.0f, 0.0f, static_cast<float>(engine::Input::screenWidth()),
                              static_cast<float>(engine::Input::screenHeight())},
                             colorTexture);
    engine::Gui::SetDepth(0);
    // Resets the shared tint so that later drawing is not coloured by the fade.
    engine::Gui::SetColor(glm::vec4(1.0f));
}

}  // namespace game
