#include "session/ElementUI.h"

namespace game {

void ElementUI::ShowWithAnim() {
    startPlay_ = -1;
    Raise(true);
}

void ElementUI::HideWithAnim() {
    startPlay_ = 1;
    Raise(false);
}

void ElementUI::Show() {
    alpha_ = 1.0f;
    Raise(true);
}

void ElementUI::Hide() {
    alpha_ = 0.0f;
    Raise(false);
}

void ElementUI::Raise(bool visible) {
    visible_ = visible;
    // Listeners may add listeners; iterate over a copy.
    auto listeners = VisibleChanged;
    for (auto& l : listeners)
        l(this, visible);
}

}  // namespace game
