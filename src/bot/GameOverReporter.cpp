#include "bot/GameOverReporter.h"

#include "platform/engine/Application.h"
#include "session/UIController.h"

namespace game {

void GameOverReporter::Update() {
    // A scene load destroys the controller, which empties the reference: only then search.
    UIController* ui = ui_.get();
    if (!ui) {
        ui = engine::FindObjectOfType<UIController>();
        ui_ = ui;
        reported_ = false;
    }
    if (!ui || !ui->isGameOver()) {
        reported_ = false;
        return;
    }
    if (reported_)
        return;
    reported_ = true;
    if (onGameOver)
        onGameOver(AutoPlayResult::Of(*ui));
}

}  // namespace game
