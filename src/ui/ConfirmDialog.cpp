/*
 * Builds a yes-or-no dialog over a dimmed backdrop and carries the player's answer to the owner's
 * handler. Build creates the nodes once, hidden, and wires the two buttons to Confirm and Cancel.
 * From then on open_ decides whether an answer counts, while the animator's "Show" bool drives the
 * fade. Open sets both, and either answer clears both through Close before its handler runs.
 */
#include "ui/ConfirmDialog.h"

#include "core/CoreAudio.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "ui/AnimPresets.h"
#include "ui/WidgetKit.h"

namespace game {

using Kit = WidgetKit;

ConfirmDialog* ConfirmDialog::Build(engine::Node* parent, const char* name, const Texts& texts,
                                    glm::vec4 confirmColor) {
    engine::Node* root = Kit::Stretched(parent, name, true);
    // The controller's default state drives nothing, so the node itself must start faded out and
    // closed to touches.
    AnimPresets::PrepareHidden(root);
    ShowHideStyle fade;
    fade.slide = {0, 0};  // the backdrop covers the screen: only the fade shows
    fade.duration = 0.2f;
    root->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("Show", false, fade));
    Kit::Panel(root, Kit::kBackdropDim, engine::Image::Shape::Rect);
    auto* dialog = root->AddComponent<ConfirmDialog>();

    engine::Node* box = Kit::Box(root, "Dialog", Kit::kCentre, {0, 0}, {860, 540});
    Kit::Panel(box, Kit::WithAlpha(Kit::kPanel, 0.98f), engine::Image::Shape::RoundedRect, 48);
    Kit::Label(box, "Title", 60, Kit::kWhite, engine::TextAlign::Center, Kit::kTop, {0, -40},
               {800, 90}, texts.title);
    engine::Text* body = Kit::Label(box, "Text", 42, Kit::kDimText, engine::TextAlign::Center,
                                    Kit::kTop, {0, -150}, {780, 140}, texts.body);
    body->wrap = true;
    // Both button handlers test this reference before calling the dialog, rather than keeping a
    // bare pointer to it.
    const engine::Ref<ConfirmDialog> self(dialog);
    engine::Node* cancel = Kit::TextButton(box, "Cancel", texts.cancel, Kit::kButton, Kit::kBottom,
                                           {-200, 40}, {360, Kit::kTarget}, 46, [self] {
                                               if (self)
                                                   self->Cancel();
                                           });
    // Both buttons share an anchor and sit 400 apart at 360 wide, which leaves a gap of 40.
    engine::Node* confirm =
        Kit::TextButton(box, "Confirm", texts.confirm, confirmColor, Kit::kBottom, {200, 40},
                        {360, Kit::kTarget}, 46, [self] {
                            if (self)
                                self->Confirm();
                        });
    dialog->cancelButton = cancel->GetComponent<engine::Button>();
    dialog->confirmButton = confirm->GetComponent<engine::Button>();
    // The safe answer comes first to the keyboard and a controller.
    dialog->cancelButton->focusPriority = 3;
    return dialog;
}

void ConfirmDialog::Open() {
    // A repeated call neither replays the click nor moves the focus again.
    if (open_)
        return;
    open_ = true;
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (auto* anim = GetComponent<engine::Animator>())
        anim->SetBool("Show", true);
    // A keyboard or controller player had a widget under the backdrop focused: the cancel
    // button takes over, ring and all.
    if (engine::UiFocus::ringShown())
        engine::UiFocus::Focus(cancelButton.get(), true);
    engine::Log::Info("Dialog {} opened", node()->name());
}

void ConfirmDialog::Close() {
    // Answers stop counting at once, although the panel still has its 0.2 second fade to play.
    open_ = false;
    if (auto* anim = GetComponent<engine::Animator>())
        anim->SetBool("Show", false);
}

void ConfirmDialog::Confirm() {
    if (!open_)
        return;
    // Closing first lets the handler call Open again without being turned away, and a second press
    // during the fade stops at the check above.
    Close();
    engine::Log::Info("Dialog {} confirmed", node()->name());
    // The handler is optional; calling an empty std::function would throw.
    if (onConfirm)
        onConfirm();
}

void ConfirmDialog::Cancel() {
    if (!open_)
        return;
    Close();
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    engine::Log::Info("Dialog {} cancelled", node()->name());
    if (onCancel)
        onCancel();
}

}  // namespace game
