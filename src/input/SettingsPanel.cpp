#include "input/SettingsPanel.h"

#include <optional>
#include <string>
#include <vector>

#include "audio/MusicBtn.h"
#include "audio/VolumeBtn.h"
#include "input/CameraShakeSettings.h"
#include "input/ControlsMenu.h"
#include "input/ControlsPanel.h"
#include "input/DropDownMan.h"
#include "lang/LangKeys.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "session/GameControllers.h"
#include "session/SessionMenus.h"
#include "session/SettingsMenu.h"
#include "session/UIController.h"
#include "ui/HandedLayout.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using engine::Node;
using engine::Ref;
using engine::Text;
using engine::TextAlign;
using glm::vec2;
using Kit = WidgetKit;

constexpr vec2 kPanelSize{940, 1430};
constexpr float kRowHeight = 120.0f;
constexpr float kFirstRow = -195.0f;  // from the panel's top
constexpr float kRowStep = 150.0f;
constexpr float kInset = 60.0f;
constexpr float kLabelWidth = 430.0f;
constexpr float kControlWidth = 390.0f;
constexpr float kFont = 46.0f;

float RowY(int row) {
    return kFirstRow - kRowStep * static_cast<float>(row);
}

// The setting's name on the left of its row; with a key it shows that text, otherwise the
// dropdown that owns the row fills it in.
Text* RowLabel(Node* panel, const std::string& name, int row, std::optional<LangKey> key = {}) {
    return Kit::Label(panel, (name + "Title").c_str(), kFont, Kit::kWhite, TextAlign::Left,
                      Kit::kTopLeft, {kInset, RowY(row)}, {kLabelWidth, kRowHeight}, key);
}

DropDownMan* AddDropdown(Node* panel, const char* name, int row, DropDownMan::TypeDrop type,
                         SettingsMenu* menu, UIController* ui) {
    Text* title = RowLabel(panel, name, row);
    Node* box =
        Kit::Box(panel, name, Kit::kTopRight, {-kInset, RowY(row)}, {kControlWidth, kRowHeight});
    Kit::Panel(box, Kit::kButton, engine::Image::Shape::RoundedRect, 28);
    auto* dropdown = box->AddComponent<engine::Dropdown>();
    dropdown->fontSize = 44;
    dropdown->listColor = engine::Rgba8(30, 42, 72, 255);
    dropdown->captionText = Kit::Label(box, "Caption", 44, Kit::kWhite, TextAlign::Left, Kit::kLeft,
                                       {30, 0}, {kControlWidth - 110, kRowHeight - 20});
    Kit::AddIcon(box, "Arrow", Icon::ArrowDown, Kit::kWhite, Kit::kRight, {-28, 0}, {44, 44});
    auto* man = box->AddComponent<DropDownMan>();
    man->DropDownType = type;
    man->Title = title;
    man->dropdown = dropdown;
    man->settingsMenu = menu;
    man->uiController = ui;
    const Ref<DropDownMan> handler = man;
    const Ref<SettingsMenu> owner = menu;
    const Ref<engine::Dropdown> widget = dropdown;
    dropdown->onValueChanged.AddListener([handler, owner, widget, type](int) {
        if (type == DropDownMan::TypeDrop::ControlMode && owner)
            owner->ControlModeChange(widget.get());
        else if (type == DropDownMan::TypeDrop::GraphisSetting && handler)
            handler->ChangeGraphics();
        else if (type == DropDownMan::TypeDrop::HandMode && handler)
            handler->ChangeHand();
    });
    return man;
}

void AddShakeToggle(Node* panel, int row) {
    RowLabel(panel, "CameraShake", row, LangKeys::MenuCameraShake);
    Node* box = Kit::Box(panel, "CameraShake", Kit::kTopRight, {-kInset, RowY(row)},
                         {kRowHeight, kRowHeight});
    Kit::Panel(box, Kit::kButton, engine::Image::Shape::RoundedRect, 28);
    auto* toggle = box->AddComponent<engine::Toggle>();
    toggle->graphic =
        Kit::AddIcon(box, "Check", Icon::Check, Kit::kGreen, Kit::kCentre, {0, 0}, {84, 84});
    auto* settings = box->AddComponent<CameraShakeSettings>();
    settings->toggle = toggle;
    toggle->onValueChanged.AddListener([s = Ref<CameraShakeSettings>(settings)](bool) {
        if (s)
            s->ValueChanged();
    });
}

template <typename Btn>
void AddSoundButton(Node* panel, const char* name, const LangKey& title, Icon icon, int row) {
    RowLabel(panel, name, row, title);
    Node* button =
        Kit::RoundButton(panel, name, icon, Kit::kTopRight, {-kInset, RowY(row)}, kRowHeight, {});
    button->GetComponent<engine::Image>()->color = Kit::kButton;
    auto* sound = button->AddComponent<Btn>();
    button->GetComponent<engine::Button>()->onClick.AddListener([s = Ref<Btn>(sound)] {
        if (s)
            s->OnOffVolume();
    });
}

}  // namespace

SettingsMenu* BuildSettingsPanel(Node* root, UIController* ui) {
    Node* menuNode = Kit::Stretched(root, "SettingsMenu");
    auto* menu = menuNode->AddComponent<SettingsMenu>();
    // Below the next-piece frame, which stays on screen (the bottom bar gives way to it).
    Node* panel = Kit::Box(menuNode, "SettingsPanel", Kit::kCentre, {0, -165}, kPanelSize);
    // Opaque: the fade brings every graphic of the panel to full alpha.
    Kit::Panel(panel, Kit::WithAlpha(Kit::kPanel, 1.0f), engine::Image::Shape::RoundedRect, 48);
    // The panel's own content, which the key list page stands in for while it is open.
    Node* rows = Kit::Stretched(panel, "SettingsRows");
    Kit::AddIcon(rows, "Gear", Icon::Gear, Kit::kCyan, Kit::kTop, {-300, -55}, {90, 90});
    Kit::Label(rows, "Title", 80, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -40}, {500, 120},
               LangKeys::MenuSettings);

    AddDropdown(rows, "ControlMode", 0, DropDownMan::TypeDrop::ControlMode, menu, ui);
    AddDropdown(rows, "Graphics", 1, DropDownMan::TypeDrop::GraphisSetting, menu, ui);
    AddDropdown(rows, "Hand", 2, DropDownMan::TypeDrop::HandMode, menu, ui);
    AddShakeToggle(rows, 3);
    AddSoundButton<VolumeBtn>(rows, "Sound", LangKeys::MenuSound, Icon::SoundOn, 4);
    AddSoundButton<MusicBtn>(rows, "Music", LangKeys::MenuMusic, Icon::MusicOn, 5);
    RowLabel(rows, "Keys", 6, LangKeys::KeysTitle);
    const Ref<SettingsMenu> owner = menu;
    Node* keys = Kit::RoundButton(rows, "Keys", Icon::Gamepad, Kit::kTopRight, {-kInset, RowY(6)},
                                  kRowHeight, [owner] {
                                      if (owner)
                                          owner->OpenPage();
                                  });
    keys->GetComponent<engine::Image>()->color = Kit::kButton;

    Kit::TextButton(
        rows, "BackToMainMenu", LangKeys::MenuBack, Kit::kGreen, Kit::kBottom, {0, 55}, {600, 140},
        60, [menus = ui->menus.get()] { menus->BackToMainMenuBtn(); }, 40);
    menu->page = BuildControlsPanel(panel, rows);
    panel->SetActive(false);
    menu->panel = panel;

    ui->menus->settingsMenu = menu;
    if (GameControllers* controllers = ui->menus->gameControllers.get())
        controllers->settingsMenu = menu;
    std::vector<HandedLayout*> handed;
    root->GetComponentsInChildren<HandedLayout>(handed);
    for (HandedLayout* control : handed)
        menu->handedControls.emplace_back(control);
    return menu;
}

}  // namespace game
