#include "input/ControlsPanel.h"

#include <string>

#include "input/ControlsMenu.h"
#include "lang/LangKeys.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using engine::Node;
using engine::Ref;
using engine::Text;
using engine::TextAlign;
using glm::vec2;
using Kit = WidgetKit;

constexpr float kInset = 60.0f;
constexpr float kFirstRow = -215.0f;  // from the page's top
constexpr float kRowStep = 80.0f;
constexpr float kRowHeight = 68.0f;
constexpr float kLabelWidth = 390.0f;
constexpr float kKeyX = 460.0f;  // from the page's left
constexpr float kKeyWidth = 270.0f;
constexpr float kPadX = 745.0f;
constexpr float kPadWidth = 135.0f;
constexpr float kFont = 40.0f;

float RowY(int row) {
    return kFirstRow - kRowStep * static_cast<float>(row);
}

Text* Plain(Text* t) {
    t->richText = false;  // key names such as "[" are text, not markup
    return t;
}

// An action's name and its controller button.
void RowText(Node* page, const std::string& name, int row, const LangKey& title,
             const char* padLabel) {
    Kit::Label(page, (name + "Title").c_str(), kFont, Kit::kWhite, TextAlign::Left, Kit::kTopLeft,
               {kInset, RowY(row)}, {kLabelWidth, kRowHeight}, title);
    Plain(Kit::Label(page, (name + "Pad").c_str(), kFont, Kit::kCyan, TextAlign::Center,
                     Kit::kTopLeft, {kPadX, RowY(row)}, {kPadWidth, kRowHeight}))
        ->SetText(padLabel);
}

// A key's plate: a button for a bindable action, a flat one for the fixed back key.
Node* KeyPlate(Node* page, const std::string& name, int row, bool button) {
    Node* plate =
        Kit::Box(page, name.c_str(), Kit::kTopLeft, {kKeyX, RowY(row)}, {kKeyWidth, kRowHeight});
    Kit::Panel(plate, button ? Kit::kButton : Kit::WithAlpha(Kit::kButton, 0.5f),
               engine::Image::Shape::RoundedRect, 22);
    return plate;
}

}  // namespace

ControlsMenu* BuildControlsPanel(Node* settingsPanel, Node* rows) {
    // On the settings panel's own plate: the rows it replaces are hidden, not covered, so no
    // fade leaves them showing through.
    Node* page = Kit::Stretched(settingsPanel, "ControlsPanel");
    auto* menu = page->AddComponent<ControlsMenu>();
    menu->panel = page;
    menu->replaces = rows;
    const Ref<ControlsMenu> owner = menu;

    Kit::Label(page, "Title", 66, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -40}, {820, 110},
               LangKeys::KeysTitle);
    Kit::Label(page, "KeyboardHeader", 32, Kit::kCyan, TextAlign::Center, Kit::kTopLeft,
               {kKeyX, -158}, {kKeyWidth, 48}, LangKeys::KeysKeyboard);
    Kit::AddIcon(page, "GamepadHeader", Icon::Gamepad, Kit::kCyan, Kit::kTopLeft,
                 {kPadX + (kPadWidth - 64) * 0.5f, -150}, {64, 64});

    int row = 0;
    for (const ControlActionInfo& info : ControlActions()) {
        const std::string name = std::string(info.prefKey);  // "KeyMoveRight", ...
        RowText(page, name, row, info.title, info.padLabel);
        Node* plate = KeyPlate(page, name, row, true);
        const ControlAction action = info.action;
        Kit::OnClick(plate, [owner, action] {
            if (owner)
                owner->BeginCapture(action);
        });
        const size_t i = static_cast<size_t>(action);
        menu->keyPlates[i] = plate->GetComponent<engine::Image>();
        menu->keyTexts[i] =
            Plain(Kit::Label(plate, "Caption", kFont, Kit::kWhite, TextAlign::Center, Kit::kCentre,
                             {0, 0}, {kKeyWidth - 24, kRowHeight - 8}));
        ++row;
    }
    RowText(page, "KeyBack", row, LangKeys::KeysPauseBack, "Start");
    Kit::Label(KeyPlate(page, "KeyBack", row, false), "Caption", kFont, Kit::kWhite,
               TextAlign::Center, Kit::kCentre, {0, 0}, {kKeyWidth - 24, kRowHeight - 8},
               LangKeys::KeysEscape);

    const float below = RowY(row) - kRowHeight - 15.0f;
    Text* note =
        Kit::Label(page, "PadNote", 30, Kit::WithAlpha(Kit::kWhite, 0.75f), TextAlign::Center,
                   Kit::kTop, {0, below}, {820, 80}, LangKeys::KeysPadNote);
    note->bold = false;
    note->wrap = true;
    Text* status = Plain(Kit::Label(page, "Status", 34, Kit::kGold, TextAlign::Center, Kit::kTop,
                                    {0, below - 90}, {820, 90}));
    status->wrap = true;
    menu->status = status;

    Kit::TextButton(
        page, "ResetKeys", LangKeys::KeysReset, Kit::kButton, Kit::kBottom, {-215, 50}, {400, 130},
        46,
        [owner] {
            if (owner)
                owner->ResetToDefaults();
        },
        40);
    Kit::TextButton(
        page, "KeysBack", LangKeys::MenuBack, Kit::kGreen, Kit::kBottom, {215, 50}, {400, 130}, 56,
        [owner] {
            if (owner)
                owner->Back();
        },
        40);
    page->SetActive(false);
    return menu;
}

}  // namespace game
