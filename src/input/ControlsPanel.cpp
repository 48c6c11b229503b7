#include "input/ControlsPanel.h"

#include <optional>
#include <string>
#include <vector>

#include "input/ControlsMenu.h"
#include "input/SettingsPanel.h"
#include "lang/LangKeys.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using namespace kit_names;
using engine::Ref;

// The page is a column of groups (move, roll, camera, drop, back), two columns on the landscape
// plate (move, roll and camera on the left; drop, back and the messages on the right). A group
// is a line with its name on the left and its controller buttons on the right, over a row of
// key plates; each plate shows its direction as a small icon and the key as its caption. Plates
// are as tall as a finger needs and wide enough for the longest key name.
constexpr float kFirstGroup = -150.0f;  // from the page's top
constexpr float kLineHeight = 50.0f;
constexpr vec2 kPlate{190.0f, Kit::kTarget};
constexpr float kPlateGap = Kit::kTargetGap;
constexpr float kGroupStep = kLineHeight + 6.0f + kPlate.y + 8.0f;
constexpr float kPlateIcon = 40.0f;

// The top left corner of group `group`'s line, from the page's top left corner.
vec2 GroupAt(int group, bool landscape) {
    if (!landscape)
        return {SettingsPlate::ColumnX(0), kFirstGroup - kGroupStep * static_cast<float>(group)};
    const int column = group < 3 ? 0 : 1;
    const int line = group < 3 ? group : group - 3;
    return {SettingsPlate::ColumnX(column), kFirstGroup - kGroupStep * static_cast<float>(line)};
}

// `n` at `offset` from group `group`'s corner, in both arrangements.
void PlaceInGroup(Node* n, int group, vec2 offset, vec2 size) {
    engine::RectTransform::Of(n)->SetPlacement(
        engine::RectPlacement::At(Kit::kTopLeft, GroupAt(group, false) + offset, size));
    Kit::Landscape(n, Kit::kTopLeft, GroupAt(group, true) + offset, size);
}

Text* Plain(Text* t) {
    t->richText = false;  // key names such as "[" are text, not markup
    return t;
}

// One plate of a group: the action it binds (none for the fixed back key) and its icon.
struct Plate {
    std::optional<ControlAction> action;
    Icon icon;
};

struct Group {
    const char* name;
    LangKey title;
    // What gives the group's actions on a controller: a localized text, or names of buttons that
    // read the same in every language.
    std::optional<LangKey> padText;
    const char* padButtons;
    std::vector<Plate> plates;
};

std::vector<Group> Groups() {
    using A = ControlAction;
    // Left, right, up, down in every group of four, so the columns line up.
    return {
        {"Move",
         LangKeys::KeysMove,
         LangKeys::KeysPadMove,
         "",
         {{A::MoveLeft, Icon::ArrowLeft},
          {A::MoveRight, Icon::ArrowRight},
          {A::MoveUp, Icon::ArrowUp},
          {A::MoveDown, Icon::ArrowDown}}},
        {"Roll",
         LangKeys::KeysRoll,
         LangKeys::KeysPadRoll,
         "",
         {{A::RollLeft, Icon::RollLeft},
          {A::RollRight, Icon::RollRight},
          {A::RollUp, Icon::RollUp},
          {A::RollDown, Icon::RollDown}}},
        {"Camera",
         LangKeys::KeysCamera,
         std::nullopt,
         "LB   RB",
         {{A::CameraLeft, Icon::CameraLeft}, {A::CameraRight, Icon::CameraRight}}},
        {"Drop", LangKeys::KeysQuickDrop, std::nullopt, "RT / LT", {{A::QuickDrop, Icon::Drop}}},
        {"Back", LangKeys::KeysPauseBack, std::nullopt, "Start", {{std::nullopt, Icon::Back}}},
    };
}

// A key's plate: a button for a bindable action, a flat one for the fixed back key.
struct PlateParts {
    Node* node;
    engine::Graphic* icon;
    Text* caption;
};
PlateParts KeyPlate(Node* page, const std::string& name, int group, int column,
                    const Plate& plate) {
    Node* node = Kit::Box(page, name.c_str(), Kit::kTopLeft, {0, 0}, kPlate);
    PlaceInGroup(node, group,
                 {(kPlate.x + kPlateGap) * static_cast<float>(column), -kLineHeight - 6.0f},
                 kPlate);
    const bool button = plate.action.has_value();
    Kit::Panel(node, button ? Kit::kButton : Kit::WithAlpha(Kit::kButton, 0.5f),
               engine::Image::Shape::RoundedRect, 22);
    engine::Graphic* icon = Kit::AddIcon(node, "Icon", plate.icon, Kit::kCyan, Kit::kLeft, {12, 0},
                                         {kPlateIcon, kPlateIcon});
    const float captionX = 12.0f + kPlateIcon + 4.0f;
    Text* caption =
        Plain(Kit::Label(node, "Caption", 40, Kit::kWhite, TextAlign::Center, Kit::kLeft,
                         {captionX, 0}, {kPlate.x - captionX - 10.0f, kPlate.y - 16.0f}));
    caption->caption = true;  // the name of a key beside its direction's icon
    return {node, icon, caption};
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

    Kit::Label(page, "Title", 66, Kit::kWhite, TextAlign::Center, Kit::kTop, {0, -30}, {808, 100},
               LangKeys::KeysTitle);

    const float lineWidth = SettingsPlate::kColumn * 0.5f;
    int g = 0;
    for (const Group& group : Groups()) {
        const std::string name = group.name;
        Text* title = Kit::Label(page, (name + "Title").c_str(), 40, Kit::kWhite, TextAlign::Left,
                                 Kit::kTopLeft, {0, 0}, {lineWidth, kLineHeight}, group.title);
        PlaceInGroup(title->node(), g, {0, 0}, {lineWidth, kLineHeight});
        Text* pad =
            Kit::Label(page, (name + "Pad").c_str(), 30, Kit::kCyan, TextAlign::Right,
                       Kit::kTopLeft, {0, 0}, {lineWidth, kLineHeight - 6.0f}, group.padText);
        PlaceInGroup(pad->node(), g, {lineWidth, -6.0f}, {lineWidth, kLineHeight - 6.0f});
        if (!group.padText)
            Plain(pad)->SetText(group.padButtons);
        int column = 0;
        for (const Plate& plate : group.plates) {
            if (!plate.action) {
                Text* caption = KeyPlate(page, "KeyBack", g, column, plate).caption;
                caption->SetText(ControlsMenu::KeyLabel(engine::Key::Escape));
                ++column;
                continue;
            }
            const ControlAction action = *plate.action;
            const auto [node, icon, caption] =
                KeyPlate(page, std::string(InfoOf(action).pref->key), g, column, plate);
            Kit::OnClick(node, [owner, action] {
                if (owner)
                    owner->BeginCapture(action);
            });
            const size_t i = static_cast<size_t>(action);
            menu->keyPlates[i] = node->GetComponent<engine::Image>();
            menu->keyTexts[i] = caption;
            menu->keyIcons[i] = icon;
            ++column;
        }
        ++g;
    }

    // The messages under the last group (of the right column, in landscape).
    const vec2 statusSize{SettingsPlate::kColumn, 110.0f}, noteSize{SettingsPlate::kColumn, 90.0f};
    Text* status = Plain(Kit::Label(page, "Status", 34, Kit::kGold, TextAlign::Center,
                                    Kit::kTopLeft, {0, 0}, statusSize));
    PlaceInGroup(status->node(), g - 1, {0, -kGroupStep - 6.0f}, statusSize);
    status->wrap = true;
    menu->status = status;
    Text* note =
        Kit::Label(page, "PadNote", 30, Kit::WithAlpha(Kit::kWhite, 0.75f), TextAlign::Center,
                   Kit::kTopLeft, {0, 0}, noteSize, LangKeys::KeysPadNote);
    PlaceInGroup(note->node(), g - 1, {0, -kGroupStep - 6.0f - statusSize.y - 10.0f}, noteSize);
    note->bold = false;
    note->wrap = true;

    Kit::TextButton(
        page, "ResetKeys", LangKeys::KeysReset, Kit::kButton, Kit::kBottom, {-215, 40},
        {400, Kit::kTarget}, 46,
        [owner] {
            if (owner)
                owner->ResetToDefaults();
        },
        40);
    Kit::TextButton(
        page, "KeysBack", LangKeys::MenuBack, Kit::kGreen, Kit::kBottom, {215, 40},
        {400, Kit::kTarget}, 56,
        [owner] {
            if (owner)
                owner->Back();
        },
        40);
    page->SetActive(false);
    return menu;
}

}  // namespace game
