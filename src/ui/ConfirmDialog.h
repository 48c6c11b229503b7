#pragma once
// A question the player answers before something that cannot be undone (restarting throws the
// game away): a dialog over a dark backdrop that keeps touches from the screen under it, with a
// title, a line that says what will be lost, the action's button and a cancel button. The
// keyboard and a controller find the cancel button first, so a stray confirm key cancels; the
// screen that owns the dialog cancels it on the back key. It fades in and out, and while closed
// it takes no touches.

#include <functional>
#include <glm/vec4.hpp>

#include "lang/LangKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ConfirmDialog : public engine::Component {
  public:
    struct Texts {
        LangKey title;
        LangKey body;
        LangKey confirm;
        LangKey cancel;
    };
    // Builds the dialog, closed, over the whole screen under `parent` (a canvas node); built
    // after the widgets it must cover.
    static ConfirmDialog* Build(engine::Node* parent, const char* name, const Texts& texts,
                                glm::vec4 confirmColor);

    void Open();
    // Closes the dialog and runs onConfirm / onCancel (nothing when it is closed).
    void Confirm();
    void Cancel();
    bool isOpen() const { return open_; }

    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;

  private:
    void Close();
    bool open_ = false;
};

}  // namespace game
