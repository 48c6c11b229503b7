#include "input/ControlSchemes.h"

#include "input/AdvancedController.h"
#include "input/DragController.h"
#include "input/SimpleController.h"
#include "lang/LangKeys.h"
#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/CommandRelay.h"
#include "session/GameControllers.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"
#include "ui/HandedLayout.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

using engine::Node;
using Kit = WidgetKit;

// The quick drop under the right thumb.
void AddQuickDrop(Node* scheme, CommandRelay* commands) {
    Node* drop = Kit::RoundButton(scheme, "QuickDrop", Icon::Drop, Kit::kBottomRight, {-30, 30},
                                  165, [commands] { commands->AcceleratedFall(); });
    drop->AddComponent<HandedLayout>();
}

// The Simple scheme's rotations: roll up and down (codes 0 and 1), turn left and right (3, 2).
void AddRotationButtons(Node* scheme, CommandRelay* commands) {
    constexpr float kSize = 145.0f, kGap = 20.0f;
    Node* row = Kit::Box(scheme, "RotateButtons", Kit::kBottomLeft, {30, 40},
                         {4 * kSize + 3 * kGap, kSize});
    row->AddComponent<HandedLayout>();
    struct Rot {
        const char* name;
        Icon icon;
        int code;  // swipe up 0, down 1, right 2, left 3
    };
    const Rot rots[4] = {{"RollUp", Icon::RollUp, 0},
                         {"RollDown", Icon::RollDown, 1},
                         {"TurnLeft", Icon::RollLeft, 3},
                         {"TurnRight", Icon::RollRight, 2}};
    for (int i = 0; i < 4; ++i) {
        const int code = rots[i].code;
        Kit::RoundButton(row, rots[i].name, rots[i].icon, Kit::kLeft,
                         {(kSize + kGap) * static_cast<float>(i), 0}, kSize,
                         [commands, code] { commands->RotateBlock(code); });
    }
}

// The bottom quarter of the screen, where swipes rotate the piece: a faint band with an edge
// and a hint. None of it takes touches; they go to the scheme.
void AddRotateArea(Node* scheme) {
    auto* band = engine::RectTransform::Create(scheme, "RotateArea");
    band->Stretch({0.0f, 0.0f}, {1.0f, 0.25f});
    band->fillScreen = true;  // the whole width of a landscape window rotates too
    Kit::Panel(band->node(), Kit::WithAlpha(Kit::kPanel, 0.28f), engine::Image::Shape::Rect)
        ->raycastTarget = false;
    auto* edge = engine::RectTransform::Create(band->node(), "Edge");
    edge->Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -4.0f}, {0.0f, 0.0f});
    Kit::Panel(edge->node(), Kit::WithAlpha(Kit::kWhite, 0.35f), engine::Image::Shape::Rect)
        ->raycastTarget = false;
    // The hint lies on a dark strip of its own, so that it reads over light ground (road, snow)
    // too, with the turn icons at the strip's ends. In portrait it stands just above the boost
    // slots, under the band's edge (a taller screen's band reaches higher); in landscape, where
    // the band is low and the slots stand at the side, just under the edge.
    Node* hint = Kit::Box(scheme, "Hint", Kit::kBottom, {0, 390}, {1000, 90});
    Kit::Landscape(hint, {{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 1.0f}, {0, -12}, {1000, 90}});
    Kit::Panel(hint, Kit::WithAlpha(Kit::kPanel, 0.82f), engine::Image::Shape::RoundedRect, 45)
        ->raycastTarget = false;
    Kit::AddIcon(hint, "TurnLeft", Icon::Swipe, Kit::kWhite, Kit::kLeft, {26, 0}, {56, 56});
    Kit::AddIcon(hint, "TurnRight", Icon::Swipe, Kit::kWhite, Kit::kRight, {-26, 0}, {56, 56});
    Kit::Label(hint, "Text", 40, Kit::kWhite, engine::TextAlign::Center, Kit::kCentre, {0, 0},
               {840, 80}, LangKeys::MenuRotateHere);
}

template <typename Scheme>
Node* SchemeNode(Node* root, const char* name, UIController* ui) {
    Node* scheme = Kit::Stretched(root, name);
    scheme->AddComponent<Scheme>()->uIController = ui;
    scheme->SetActive(false);
    return scheme;
}

}  // namespace

GameControllers* BuildControlSchemes(Node* root, UIController* ui) {
    Node* simple = SchemeNode<SimpleController>(root, "SimpleControls", ui);
    AddRotationButtons(simple, ui->commands.get());
    AddQuickDrop(simple, ui->commands.get());

    Node* advanced = SchemeNode<AdvancedController>(root, "AdvancedControls", ui);
    AddRotateArea(advanced);
    AddQuickDrop(advanced, ui->commands.get());

    Node* drag = SchemeNode<DragController>(root, "DragControls", ui);
    AddRotateArea(drag);
    AddQuickDrop(drag, ui->commands.get());

    auto* controllers = root->AddChild("GameControllers")->AddComponent<GameControllers>();
    controllers->controllers = {{ControlMode::Simple, simple},
                                {ControlMode::Advanced, advanced},
                                {ControlMode::Drag, drag}};
    ui->menus->gameControllers = controllers;
    return controllers;
}

}  // namespace game
