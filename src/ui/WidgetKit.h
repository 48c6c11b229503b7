#pragma once
// The kit every screen of the game is built with, so that the play screen, the shops and the
// menus share one look: the colours (one accent per meaning), the anchor points and the builders
// of the recurring widgets. Sizes and positions are canvas units of the 1080 x 1920 portrait
// reference screen; a widget is placed by one anchor point of its parent's rectangle, its own
// same point sitting at `pos` from it (so {0, -20} under kTop hangs 20 units below the top edge).
//
// Builders add widgets under a node of a canvas (the screen's root carries the engine::Canvas)
// and return what a screen keeps a reference to. Show-and-hide behaviour is not part of the
// kit: menus wrap the nodes they animate in their own elements.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "lang/LangKeys.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "ui/IconPainter.h"

namespace game {

class IconImage;

class WidgetKit {
  public:
    // --- colours ---
    static inline const glm::vec4 kPanel = engine::Rgba8(20, 28, 48, 200);   // panels, bars
    static inline const glm::vec4 kButton = engine::Rgba8(38, 54, 92, 235);  // plain buttons
    static inline const glm::vec4 kWhite{1.0f};                              // text, icons
    static inline const glm::vec4 kGold = engine::Rgba8(255, 204, 64);       // money
    static inline const glm::vec4 kCyan = engine::Rgba8(90, 230, 255);       // score
    static inline const glm::vec4 kGreen = engine::Rgba8(70, 200, 110);      // go, buy
    static inline const glm::vec4 kRed = engine::Rgba8(255, 70, 60);         // danger, refusal
    static inline const glm::vec4 kDimmer{0.02f, 0.03f, 0.08f, 0.55f};       // behind menus
    static inline const glm::vec4 kBackdrop{0.06f, 0.09f, 0.17f, 1.0f};      // menu scenes
    static inline const glm::vec4 kBackdropDim{0.02f, 0.03f, 0.08f, 0.8f};   // behind dialogs
    static inline const glm::vec4 kDimText{1.0f, 1.0f, 1.0f, 0.7f};          // secondary text
    // `color` with another alpha (a panel made nearly opaque for a dialog over the game).
    static glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
        return {color.r, color.g, color.b, alpha};
    }

    // --- anchor points of a parent's rectangle ---
    static constexpr glm::vec2 kTopLeft{0.0f, 1.0f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f};
    static constexpr glm::vec2 kLeft{0.0f, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1.0f, 0.5f};
    static constexpr glm::vec2 kBottomLeft{0.0f, 0.0f}, kBottom{0.5f, 0.0f},
        kBottomRight{1.0f, 0.0f};

    // Corner radius of panels and wide buttons.
    static constexpr float kPanelRadius = 36.0f;
    // What is read or touched keeps this far from the safe area's edges (the rules ask 24).
    static constexpr float kEdge = 30.0f;
    // The shorter side of a touch target, and the space between two (the rules ask 140 and 16).
    static constexpr float kTarget = 140.0f;
    static constexpr float kTargetGap = 20.0f;

    // --- layout ---
    // A new child of `parent` with a rectangle of `size`, placed by its `anchor` point.
    static engine::Node* Box(engine::Node* parent, const char* name, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size);
    // `node`'s place on a landscape screen, as Box places it: by its `anchor` point.
    static void Landscape(engine::Node* node, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
    static void Landscape(engine::Node* node, const engine::RectPlacement& place);
    // A new child stretched over its parent's rectangle, or with `wholeScreen` over the whole
    // screen (backdrops, dimmers and full-screen buttons reach the sides of landscape windows).
    static engine::Node* Stretched(engine::Node* parent, const char* name,
                                   bool wholeScreen = false);

    // Keeps `node`'s height and vertical place and stretches it across its parent, `left` and
    // `right` units in from the sides (a card as wide as a narrow window allows).
    static void SpanWidth(engine::Node* node, float left, float right);

    // --- drawn widgets ---
    // Paints `node` with a flat shape; a rounded panel by default.
    static engine::Image* Panel(engine::Node* node, glm::vec4 color,
                                engine::Image::Shape shape = engine::Image::Shape::RoundedRect,
                                float radius = kPanelRadius);
    // One of the game's drawn icons in a new child; it lets touches through to what is under it.
    static IconImage* AddIcon(engine::Node* parent, const char* name, Icon icon, glm::vec4 color,
                              glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
    // A bold one-line text in a new child. Longer texts (translations, big numbers) shrink to
    // fit the box. With a key the label shows that localized text and follows the language.
    static engine::Text* Label(engine::Node* parent, const char* name, float fontSize,
                               glm::vec4 color, engine::TextAlign align, glm::vec2 anchor,
                               glm::vec2 pos, glm::vec2 size, std::optional<LangKey> key = {});

    // --- buttons ---
    // Makes `node` a button that runs `onClick` when a touch begins and ends on it.
    static engine::Button* OnClick(engine::Node* node, std::function<void()> onClick);
    // A round panel button of diameter `size` with an icon (camera turns, rotations, restart).
    static engine::Node* RoundButton(engine::Node* parent, const char* name, Icon icon,
                                     glm::vec2 anchor, glm::vec2 pos, float size,
                                     std::function<void()> onClick);
    // A button with an icon above a localized title (a caption), centred at `pos` in its bar.
    struct BarButtonParts {
        engine::Node* node = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* title = nullptr;
    };
    static BarButtonParts BarButton(engine::Node* parent, const char* name, const LangKey& title,
                                    Icon icon, glm::vec2 pos, glm::vec2 size,
                                    std::function<void()> onClick);
    // A wide button with a centred localized caption (play again, rate now, back).
    static engine::Node* TextButton(engine::Node* parent, const char* name, const LangKey& caption,
                                    glm::vec4 color, glm::vec2 anchor, glm::vec2 pos,
                                    glm::vec2 size, float fontSize, std::function<void()> onClick,
                                    float radius = kPanelRadius);
};

// The names screen-building code writes with the kit, brought in at once by
// `using namespace kit_names;` at the top of a screen's source file.
namespace kit_names {
using engine::Image;
using engine::Node;
using engine::Text;
using engine::TextAlign;
using glm::vec2;
using glm::vec4;
using Kit = WidgetKit;
}  // namespace kit_names

}  // namespace game
