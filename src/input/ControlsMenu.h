#pragma once
// The key list of the settings ("keys and gamepad"): every action in play with its key and its
// controller button. A tap on an action's key waits for the next key press and binds that key
// to the action; the back key (Escape, or Start on a controller) cancels the wait instead. A
// key another action has is swapped: that action takes the key given up, so no action is left
// without one. Keys that keep their own meaning (back, save, screenshot, full screen) are
// refused with a message, and the wait goes on. Every change is stored at once and takes effect in
// play at once. "Reset to defaults" gives every action its first key back.
//
// The list is a page of the settings panel, in place of the panel's own rows while it is open;
// the settings menu closes it with the panel.

#include <array>
#include <optional>
#include <string>

#include "input/ControlAction.h"
#include "input/KeyBindings.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "session/SettingsPage.h"

namespace game {

class DesktopControls;

class ControlsMenu : public engine::Component, public SettingsPage {
  public:
    // Takes the bindings in use from the play screen's keys (the stored ones without it), unless
    // Open did already.
    void Start() override;
    // While waiting for a key: the first key pressed in this frame is bound.
    void Update() override;

    void Open() override;
    // Closes the page (a wait for a key ends with it).
    void Close() override;
    // The settings fade out: a wait for a key ends, the page fades with them.
    void Leave() override { CancelCapture(); }
    bool isOpen() const { return open_; }

    // Waits for the key of `action` (from the frame after the call).
    void BeginCapture(ControlAction action);
    void CancelCapture();
    std::optional<ControlAction> capturing() const { return capture_; }
    // Binds `key` to `action` as a key press during a wait does, with the message it gives; a
    // refused key leaves the wait as it was.
    void Assign(ControlAction action, engine::Key key);
    void ResetToDefaults();
    // The back key on the page: ends a wait, or closes the page. False when the page is closed
    // (the back key is the settings menu's then).
    bool Back() override;

    const KeyBindings& bindings() const { return bindings_; }
    // What a key is called on its plate ("A", "Space", an arrow, "Num 5", "PgDn"): short enough
    // for the plate at a readable size, localized.
    static std::string KeyLabel(engine::Key key);

    engine::Ref<engine::Node> panel;
    // What the page stands in for while it is open (the settings' own rows).
    engine::Ref<engine::Node> replaces;
    // Per action: the caption and the plate of its key button.
    std::array<engine::Ref<engine::Text>, kControlActionCount> keyTexts;
    std::array<engine::Ref<engine::Image>, kControlActionCount> keyPlates;
    // Per action: the icon of its direction on the plate.
    std::array<engine::Ref<engine::Graphic>, kControlActionCount> keyIcons;
    // One line under the list: what to do, or what the last change did.
    engine::Ref<engine::Text> status;
    engine::Ref<DesktopControls> desktopControls;

  private:
    // No key is awaited any more: the menus' focus has the keys back.
    void EndCapture();
    void TakeBindings();
    void Apply(const KeyBindings& bindings);
    void Refresh();
    void Say(std::string text);

    // The notice of stored keys that could not be used.
    std::string StoredProblemsText() const;

    KeyBindings bindings_ = KeyBindings::Defaults();
    KeyBindings::StoredProblems storedProblems_;
    std::optional<ControlAction> capture_;
    long captureFrom_ = 0;
    bool open_ = false;
    bool started_ = false;
};

}  // namespace game
