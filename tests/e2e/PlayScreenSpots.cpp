/*
 * Each call builds Earth2 in a fresh application, lets the caller alter its UIController, runs it
 * on and reads one node's screen centre.
 */
#include "e2e/PlayScreenSpots.h"

#include "core/CameraShake.h"
#include "platform/engine/Application.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTesting.h"
#include "session/UIController.h"

namespace game {

glm::vec2 PlayScreenSpot(const char* name, const std::function<void(UIController&)>& prepare,
                         int frames) {
    // Static state outlives the local application, so it is reset before the scene loads, or an
    // earlier call could affect this one.
    engine::Prefs::SetStore(nullptr);
    engine::Input::SetScreenSize(static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight));
    engine::Canvas::ResetInput();
    CameraShake::ResetState();
    UIController::SetGameLoadedFromSave(false);
    engine::Application app;
    app.LoadSceneNow("Earth2");
    app.RunFrame();
    auto* ui = app.scene()->FindObjectOfType<UIController>();
    if (prepare)
        prepare(*ui);
    for (int i = 0; i < frames; ++i)
        app.RunFrame();
    const glm::vec2 centre = engine::UiTesting::ScreenCentre(app.scene()->FindNode(name));
    // A centre at pixel (270, 528) gives (0.5, 0.55).
    return {centre.x / kWindowWidth, centre.y / kWindowHeight};
}

}  // namespace game
