/*
 * Steps a fader through its states by the time since the level loaded, each change also waiting
 * for the state before it, so a fade that ends late delays the next step instead of being cut off.
 */
#include "session/LogoFade.h"

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "session/StartScene.h"

namespace game {

void LogoFade::Start() {
    if (!fader)
        fader = GetComponent<ScreenFader>();
    if (fader)
        fader->fadeSpeed = 1.0f;
}

void LogoFade::Update() {
    if (!fader)
        return;
    float t = engine::Time::timeSinceLevelLoad();
    if (t > 1.0f && fader->fadeState == FadeState::Stop)
        fader->fadeState = FadeState::Out;
    if (t > 2.5f && Logo)
        Logo("Shining");
    if (t > 4.0f && fader->fadeState == FadeState::OutEnd)
        fader->fadeState = FadeState::In;
    if (t > 5.0f && fader->fadeState == FadeState::InEnd) {
        if (auto* app = engine::Application::instance())
            app->LoadScene(StartScene::LevelToOpen());
        return;
    }
}

}  // namespace game
