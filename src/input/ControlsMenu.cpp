/*
 * Runs the key list page on its own copy of the bindings, taken once from play's keys or from the
 * stored ones. A tap arms a wait for one action, Update polls the keys while it lasts, and the
 * first key found goes to Assign. A refused key leaves everything as it was; an accepted one ends
 * the wait, is stored if need be, and goes through Apply to the page and to play. The plates are
 * always redrawn from the bindings and the awaited action together, so the wait has to be ended
 * before a redraw that should show none.
 */
#include "input/ControlsMenu.h"

#include <fmt/format.h>
#include <initializer_list>

#include "core/CoreAudio.h"
#include "input/DesktopControls.h"
#include "lang/AutoLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using engine::Key;

std::string Title(ControlAction action) {
    return AutoLang::getText(InfoOf(action).title);
}

}  // namespace

// The two digit ranges are answered by arithmetic and must be contiguous in Key; keys without a
// short or localized name here fall through to the engine's own name.
std::string ControlsMenu::KeyLabel(Key key) {
    const int k = static_cast<int>(key);
    auto between = [k](Key first, Key last) {
        return k >= static_cast<int>(first) && k <= static_cast<int>(last);
    };
    // The offset from Num0 is added to '0': the key seven places after Num0 gives '7'.
    if (between(Key::Num0, Key::Num9))
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Num0)));
    if (between(Key::Keypad0, Key::Keypad9))
        return "Num " + std::to_string(k - static_cast<int>(Key::Keypad0));
    switch (key) {
        case Key::Space:
            return AutoLang::getText(LangKeys::KeysSpace);
        case Key::Escape:
            return AutoLang::getText(LangKeys::KeysEscape);
        case Key::Left:
            return "\u2190";
        case Key::Right:
            return "\u2192";
        case Key::Up:
            return "\u2191";
        case Key::Down:
            return "\u2193";
        case Key::PageUp:
            return "PgUp";
        case Key::PageDown:
            return "PgDn";
        case Key::Backspace:
            return "Bksp";
        case Key::Insert:
            return "Ins";
        case Key::Delete:
            return "Del";
        case Key::LeftShift:
            return "L Shift";
        case Key::RightShift:
            return "R Shift";
        case Key::LeftCtrl:
            return "L Ctrl";
        case Key::RightCtrl:
            return "R Ctrl";
        case Key::LeftAlt:
            return "L Alt";
        case Key::RightAlt:
            return "R Alt";
        case Key::Minus:
            return "-";
        case Key::Equals:
            return "=";
        case Key::LeftBracket:
            return "[";
        case Key::RightBracket:
            return "]";
        case Key::Semicolon:
            return ";";
        case Key::Apostrophe:
            return "'";
        case Key::Comma:
            return ",";
        case Key::Period:
            return ".";
        case Key::Slash:
            return "/";
        case Key::Backslash:
            return "\\";
        case Key::Grave:
            return "`";
        case Key::KeypadEnter:
            return "Num Ent";
        case Key::KeypadPlus:
            return "Num +";
        case Key::KeypadMinus:
            return "Num -";
        case Key::KeypadMultiply:
            return "Num *";
        case Key::KeypadDivide:
            return "Num /";
        case Key::KeypadPeriod:
            return "Num .";
        default:
            return engine::KeyName(key);  // letters, F-keys, Enter, Tab, ...
    }
}

void ControlsMenu::Start() {
    TakeBindings();
}

// Start and Open both call this and whichever comes first does the work. The flag keeps a later
// Start from overwriting bindings the player has already changed on the page.
void ControlsMenu::TakeBindings() {
    if (started_)
        return;
    started_ = true;
    if (!desktopControls)
        desktopControls = engine::FindObjectOfType<DesktopControls>();
    // The problems come from the same source as the keys, so the notice in Open fits the bindings
    // on the plates.
    if (desktopControls) {
        bindings_ = desktopControls->keys;
        storedProblems_ = desktopControls->storedProblems;
    } else {
        bindings_ = KeyBindings::Load(&storedProblems_);
    }
}

std::string ControlsMenu::StoredProblemsText() const {
    // One general sentence covers the case where everything fell back, so the list below is built
    // only for single actions.
    if (storedProblems_.allDefault)
        return AutoLang::getText(LangKeys::KeysStoredReset);
    std::string actions;
    // Each entry is the action's title and the key it has now, with a comma before all but the
    // first: "title key, title key".
    for (ControlAction action : storedProblems_.defaulted) {
        if (!actions.empty())
            actions += ", ";
        actions += Title(action) + " " + KeyLabel(bindings_.key(action));
    }
    return AutoLang::Fill(LangKeys::KeysStoredFixed, {actions});
}

void ControlsMenu::Open() {
    // The page starts a frame after it is first shown; it must not show a frame without keys.
    TakeBindings();
    open_ = true;
    EndCapture();
    if (replaces)
        replaces->SetActive(false);
    if (panel)
        panel->SetActive(true);
    Refresh();
    // Stored keys the game could not use are told here, where the player can set them again,
    // until they do.
    Say(storedProblems_.any() ? StoredProblemsText() : AutoLang::getText(LangKeys::KeysHint));
}

// The plates are not redrawn here; one still drawn as waiting is put right by the Refresh in Open.
void ControlsMenu::Close() {
    open_ = false;
    EndCapture();
    if (panel)
        panel->SetActive(false);
    if (replaces)
        replaces->SetActive(true);
}

void ControlsMenu::BeginCapture(ControlAction action) {
    // Count marks the end of the actions, so it has no title or plate to wait on.
    if (action >= ControlAction::Count)
        return;
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    // A tap during another wait just moves the wait: the Refresh below gives the earlier plate its
    // key back.
    capture_ = action;
    // The frame of the tap may carry a key pressed with it; the wait starts after it.
    captureFrom_ = engine::Time::frameCount() + 1;
    // The next key is the binding's, not a move of the menus' focus.
    engine::UiFocus::SetHeld(this, true);
    Refresh();
    Say(AutoLang::Fill(LangKeys::KeysPressKey, {Title(action)}));
}

void ControlsMenu::CancelCapture() {
    // Without a wait the status line keeps its message, since Leave calls this whether or not a
    // key is awaited.
    if (!capture_)
        return;
    EndCapture();
    Refresh();
    Say(AutoLang::getText(LangKeys::KeysHint));
}

bool ControlsMenu::Back() {
    if (!open_)
        return false;
    // The press is used up by ending the wait, so it takes a second one to close the page.
    if (capture_) {
        CancelCapture();
        return true;
    }
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    Close();
    return true;
}

// Undoes both halves of BeginCapture, the awaited action and the hold on the focus; a hold left on
// would keep the keys from the menus. It redraws nothing, so callers that keep the page open
// refresh afterwards.
void ControlsMenu::EndCapture() {
    capture_.reset();
    engine::UiFocus::SetHeld(this, false);
}

void ControlsMenu::Update() {
    // A wait begun in frame 100 has captureFrom_ at 101, so frame 100 is skipped and 101 is the
    // first one polled.
    if (!capture_ || engine::Time::frameCount() < captureFrom_)
        return;
    // Of several keys pressed in the same frame, the one lowest in Key's order is taken.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        // Escape is the back key: the settings hand it to Back, which ends the wait.
        if (key == Key::Escape || !engine::Input::GetKeyDown(key))
            continue;
        Assign(*capture_, key);
        // Assign may have emptied capture_, so it must not be read again in this loop.
        return;
    }
}

void ControlsMenu::Assign(ControlAction action, Key key) {
    // The change is tried on a copy, so a refused key leaves bindings_ untouched.
    KeyBindings next = bindings_;
    const KeyBindings::Change change = next.Assign(action, key);
    using Kind = KeyBindings::Change::Kind;
    if (change.kind == Kind::Reserved) {
        // Still waiting: the player only has to press another key.
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        Say(AutoLang::Fill(LangKeys::KeysReserved, {KeyLabel(key)}));
        return;
    }
    // Has to precede Apply, whose Refresh would otherwise still draw the plate as waiting. The
    // action was passed by value and outlives the reset.
    EndCapture();
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    // Stored whole also when the key was already the action's: the stored keys that could not
    // be used are mended with it.
    if (change.kind != Kind::Unchanged || storedProblems_.any())
        next.Store();
    if (change.kind != Kind::Unchanged) {
        engine::Log::Info("Key {} bound to {}{}", engine::KeyName(key), InfoOf(action).pref->key,
                          change.kind == Kind::Swapped
                              ? fmt::format(", {} takes {}", InfoOf(change.other).pref->key,
                                            engine::KeyName(next.key(change.other)))
                              : std::string());
    }
    Apply(next);
    // If MoveLeft has A and RollLeft has Q, giving Q to MoveLeft leaves A to RollLeft, and the
    // message names Q, RollLeft's title and A. An unchanged key is reported like a plain
    // assignment.
    if (change.kind == Kind::Swapped)
        Say(AutoLang::Fill(LangKeys::KeysSwapped,
                           {KeyLabel(key), Title(change.other), KeyLabel(next.key(change.other))}));
    else
        Say(AutoLang::Fill(LangKeys::KeysAssigned, {Title(action), KeyLabel(key)}));
}

void ControlsMenu::ResetToDefaults() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    EndCapture();
    Apply(KeyBindings::ResetToDefaults());
    engine::Log::Info("Key bindings reset to the defaults");
    Say(AutoLang::getText(LangKeys::KeysResetDone));
}

// Hands the bindings to the page and to play but does not write them to storage; Assign calls
// Store before it comes here.
void ControlsMenu::Apply(const KeyBindings& bindings) {
    bindings_ = bindings;
    // Stored again whole: what was wrong with the stored keys is mended.
    storedProblems_ = {};
    // DesktopControls reads its keys at each poll, so the copy is enough for play to follow.
    // Without it only the page changes.
    if (desktopControls) {
        desktopControls->keys = bindings;
        desktopControls->storedProblems = {};
    }
    Refresh();
}

// Redraws every action rather than the changed one, so a swap, which alters two plates, needs no
// case of its own. Widgets that are not set are skipped.
void ControlsMenu::Refresh() {
    for (const ControlActionInfo& info : ControlActions()) {
        // The action's value is the index BuildControlsPanel filled these arrays by.
        const size_t i = static_cast<size_t>(info.action);
        // An empty capture_ equals no action, so without a wait no plate is marked.
        const bool waiting = capture_ == info.action;
        // The colours keep their alpha: the settings' fade owns it.
        auto recolour = [](engine::Graphic& g, const glm::vec4& c) {
            g.color = WidgetKit::WithAlpha(c, g.alpha());
        };
        if (keyTexts[i]) {
            keyTexts[i]->SetText(waiting ? "\u2026" : KeyLabel(bindings_.key(info.action)));
            recolour(*keyTexts[i], waiting ? WidgetKit::kPanel : WidgetKit::kWhite);
        }
        if (keyPlates[i])
            recolour(*keyPlates[i], waiting ? WidgetKit::kGold : WidgetKit::kButton);
        if (keyIcons[i])
            recolour(*keyIcons[i], waiting ? WidgetKit::kPanel : WidgetKit::kCyan);
    }
}

// Without a status line the message is dropped.
void ControlsMenu::Say(std::string text) {
    if (status)
        status->SetText(std::move(text));
}

}  // namespace game
