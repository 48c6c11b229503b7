#include "session/TutorialTemplates.h"

#include <algorithm>

#include "lang/LangKeys.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/Tutorial.h"
#include "session/TutorialPage.h"
#include "session/TutorialPresets.h"
#include "ui/AnimPresets.h"
#include "ui/IconImage.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using namespace kit_names;

// One row of the page table: the resource path that tutorial files name, and the controls to point
// at. An empty list gives a page without arrows.
struct PageKind {
    const char* path;
    std::vector<const char*> pointAt;  // names of the play screen's nodes
};

// The table must live as long as the program and keep its size, because the builders made in
// Register hold references to its entries.
const std::vector<PageKind>& Kinds() {
    static const std::vector<PageKind> kinds = {
        {"Tutorial/Page", {}},
        {"Tutorial/PageRoll", {"RotateButtons"}},
        {"Tutorial/PageCamera", {"LeftCam", "RightCam"}},
        {"Tutorial/PageDrop", {"QuickDrop"}},
    };
    return kinds;
}

// Sizes in canvas units of the reference screen. The panel sits over the well, above the thumb
// controls in portrait and between the columns of the HUD in landscape, so the arrows that point
// at the controls stay in sight.
constexpr vec2 kPanelSize{960, 620};
constexpr vec2 kPanelPos{0, 230};
constexpr vec2 kWidePanelPos{0, 60};
constexpr float kTextSize = 54;
constexpr vec2 kArrowSize{110, 110};

void BuildPage(Node& root, const PageKind& kind) {
    auto* page = root.AddComponent<TutorialPage>();
    page->executionDelay = TutorialTemplates::kExecutionDelay;

    // The play screen behind is dimmed and takes no touches while the page is read.
    Node* dim = Kit::Stretched(&root, "Dimmer", true);
    Kit::Panel(dim, Kit::WithAlpha(Kit::kDimmer, 0.4f), engine::Image::Shape::Rect);

    Node* panel = Kit::Box(&root, "Panel", Kit::kCentre, kPanelPos, kPanelSize);
    Kit::Landscape(panel, Kit::kCentre, kWidePanelPos, kPanelSize);
    Kit::Panel(panel, Kit::WithAlpha(Kit::kPanel, 0.96f), engine::Image::Shape::RoundedRect, 48);
    engine::Image* edge =
        Kit::Panel(Kit::Stretched(panel, "Edge"), Kit::WithAlpha(Kit::kCyan, 0.6f),
                   engine::Image::Shape::RoundedRect, 48);
    edge->outline = true;
    edge->lineWidth = 4;
    edge->raycastTarget = false;
    page->progressText =
        Kit::Label(panel, "Progress", 34, Kit::WithAlpha(Kit::kCyan, 0.9f),
                   engine::TextAlign::Right, Kit::kTopRight, {-40, -28}, {200, 50});
    engine::Text* text = Kit::Label(panel, "MainText", kTextSize, Kit::kWhite,
                                    engine::TextAlign::Center, Kit::kCentre, {0, 50}, {860, 330});
    text->wrap = true;
    text->bold = false;
    page->mainText = text;
    engine::Node* ok = Kit::TextButton(
        panel, "OkBtn", LangKeys::TutorialOk, Kit::kGreen, Kit::kBottom, {0, 44},
        {440, Kit::kTarget}, 54,
        [p = engine::Ref<TutorialPage>(page)] {
            if (p)
                p->OkBtn();
        },
        40);
    // Enter, Space or A confirm the page, once it has been up long enough that a key pressed
    // in play as it opened (a drop, a roll) does not close it unread.
    auto* okButton = ok->GetComponent<engine::Button>();
    okButton->focusPriority = 2;
    okButton->confirmDelay = TutorialTemplates::kConfirmDelay;
    // The panel slides in when the page opens.
    AnimPresets::PrepareFade(panel);
    ShowHideStyle appear;
    appear.duration = 0.3f;
    appear.slide = {0, -80};
    panel->AddComponent<engine::Animator>(AnimPresets::Message("Close", "", appear));

    for (size_t i = 0; i < kind.pointAt.size(); ++i) {
        const std::string name = "Pointer" + std::to_string(i);
        IconImage* arrow = Kit::AddIcon(&root, name.c_str(), Icon::ArrowDown, Kit::kGold,
                                        Kit::kBottomLeft, {0, 0}, kArrowSize);
        arrow->node()
            ->AddComponent<engine::Animator>(
                AnimPresets::Pulse("Alert", Kit::kGold, Kit::kWhite, 0.7f, 1.2f))
            ->SetBool("Alert", true);
        arrow->node()->SetActive(false);
        page->pointers.push_back({kind.pointAt[i], arrow->node()});
    }
}

}  // namespace

// The list of tutorials is read when the builder runs, not when it is registered, so each tutorial
// object gets what is loaded at that moment.
void TutorialTemplates::Register() {
    engine::Resources::Register(kTutorial, engine::Prefab{kTutorial, [](Node& root) {
                                                              auto* t =
                                                                  root.AddComponent<Tutorial>();
                                                              t->tutorials = TutorialPresets::All();
                                                          }});
    for (const PageKind& kind : Kinds())
        engine::Resources::Register(
            kind.path, engine::Prefab{kind.path, [&kind](Node& root) { BuildPage(root, kind); }});
}

// Compares with the table, not with the resource table, so the answer does not depend on Register
// having run.
bool TutorialTemplates::IsPageTemplate(const std::string& path) {
    return std::any_of(Kinds().begin(), Kinds().end(),
                       [&](const PageKind& k) { return path == k.path; });
}

// Gives the paths in table order, which is also the order in which error messages list them.
std::vector<std::string> TutorialTemplates::PageTemplates() {
    std::vector<std::string> out;
    for (const PageKind& k : Kinds())
        out.emplace_back(k.path);
    return out;
}

}  // namespace game
