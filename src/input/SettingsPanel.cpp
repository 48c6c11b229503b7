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
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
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

using namespace kit_names;
using engine::Ref;

// Portrait: one column of rows on a tall plate. Landscape: two columns on a wide one, the lists
// and the camera shake on the left, the sound, the music and the keys on the right.
constexpr float kRowHeight = Kit::kTarget;
constexpr float kRowStep = kRowHeight + Kit::kTargetGap;
constexpr float kLabelWidth = 430.0f;
constexpr float kControlWidth = SettingsPlate::kColumn - kLabelWidth;
constexpr float kColumnWidth = SettingsPlate::kColumn;
constexpr float kFont = 46.0f;

// Where row `row` starts: its top edge and the left edge of its column, from the plate's top
// left corner.
vec2 RowAt(int row, bool landscape) {
    if (!landscape)
        return {SettingsPlate::ColumnX(0), -190.0f - kRowStep * static_cast<float>(row)};
    const int column = row < 4 ? 0 : 1;
    const int line = row < 4 ? row : row - 4;
    return {SettingsPlate::ColumnX(column), -170.0f - kRowStep * static_cast<float>(line)};
}

// A widget of a row: at `x` from the row's left edge (a label) or ending `width` short of its
// right edge (a control), in both arrangements.
void PlaceInRow(Node* n, int row, float width, bool control) {
    for (bool landscape : {false, true}) {
        const vec2 at = RowAt(row, landscape);
        const float x = control ? at.x + kColumnWidth - width : at.x;
        const engine::RectPlacement place =
            engine::RectPlacement::At(Kit::kTopLeft, {x, at.y}, {width, kRowHeight});
        if (landscape)
            Kit::Landscape(n, place);
        else
            engine::RectTransform::Of(n)->SetPlacement(place);
    }
}

// The setting's name on the left of its row; with a key it shows that text, otherwise the
// dropdown that owns the row fills it in.
Text* RowLabel(Node* panel, const std::string& name, int row, std::optional<LangKey> key = {}) {
    Text* t = Kit::Label(panel, (name + "Title").c_str(), kFont, Kit::kWhite, TextAlign::Left,
                         Kit::kTopLeft, {0, 0}, {kLabelWidth, kRowHeight}, key);
    PlaceInRow(t->node(), row, kLabelWidth - 20.0f, false);
    return t;
}

DropDownMan* AddDropdown(Node* panel, const char* name, int row, DropDownMan::TypeDrop type,
                         SettingsMenu* menu, UIController* ui) {
    Text* title = RowLabel(panel, name, row);
    Node* box = Kit::Box(panel, name, Kit::kTopLeft, {0, 0}, {kControlWidth, kRowHeight});
    PlaceInRow(box, row, kControlWidth, true);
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
    Node* box = Kit::Box(panel, "CameraShake", Kit::kTopLeft, {0, 0}, {kRowHeight, kRowHeight});
    PlaceInRow(box, row, kRowHeight, true);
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
    Node* button = Kit::RoundButton(panel, name, icon, Kit::kTopLeft, {0, 0}, kRowHeight, {});
    PlaceInRow(button, row, kRowHeight, true);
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
    // Over a dark backdrop that keeps the play screen's widgets from the touches; the fade
    // brings every graphic to full alpha, and the backdrop's group keeps it see-through.
    Node* panel = Kit::Stretched(menuNode, "SettingsPanel");
    Node* backdrop = Kit::Stretched(panel, "Backdrop", true);
    backdrop->AddComponent<engine::CanvasGroup>()->alpha = 0.7f;
    Kit::Panel(backdrop, Kit::kBackdrop, engine::Image::Shape::Rect);
    Node* plate = Kit::Box(panel, "Plate", Kit::kCentre, {0, 0}, SettingsPlate::kPortrait);
    Kit::Landscape(plate, Kit::kCentre, {0, 0}, SettingsPlate::kLandscape);
    Kit::Panel(plate, Kit::WithAlpha(Kit::kPanel, 1.0f), engine::Image::Shape::RoundedRect, 48);
    // The plate's own content, which the key list page stands in for while it is open.
    Node* rows = Kit::Stretched(plate, "SettingsRows");
    Node* gear =
        Kit::AddIcon(rows, "Gear", Icon::Gear, Kit::kCyan, Kit::kTop, {-300, -55}, {90, 90})
            ->node();
    Kit::Landscape(gear, Kit::kTop, {-300, -45}, {90, 90});
    Text* title = Kit::Label(rows, "Title", 80, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -40},
                             {500, 120}, LangKeys::MenuSettings);
    Kit::Landscape(title->node(), Kit::kTop, {0, -30}, {500, 120});

    AddDropdown(rows, "ControlMode", 0, DropDownMan::TypeDrop::ControlMode, menu, ui);
    AddDropdown(rows, "Graphics", 1, DropDownMan::TypeDrop::GraphisSetting, menu, ui);
    AddDropdown(rows, "Hand", 2, DropDownMan::TypeDrop::HandMode, menu, ui);
    AddShakeToggle(rows, 3);
    AddSoundButton<VolumeBtn>(rows, "Sound", LangKeys::MenuSound, Icon::SoundOn, 4);
    AddSoundButton<MusicBtn>(rows, "Music", LangKeys::MenuMusic, Icon::MusicOn, 5);
    RowLabel(rows, "Keys", 6, LangKeys::KeysTitle);
    const Ref<SettingsMenu> owner = menu;
    Node* keys =
        Kit::RoundButton(rows, "Keys", Icon::Gamepad, Kit::kTopLeft, {0, 0}, kRowHeight, [owner] {
            if (owner)
                owner->OpenPage();
        });
    PlaceInRow(keys, 6, kRowHeight, true);
    keys->GetComponent<engine::Image>()->color = Kit::kButton;

    Kit::TextButton(
        rows, "BackToMainMenu", LangKeys::MenuBack, Kit::kGreen, Kit::kBottom, {0, 40},
        {600, Kit::kTarget}, 60, [menus = ui->menus.get()] { menus->BackToMainMenuBtn(); }, 40);
    menu->page = BuildControlsPanel(plate, rows);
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
