/*
 * Builds the recurring widgets in a few steps: Box or Stretched makes a child node with a
 * rectangle, Panel, AddIcon and Label give it something to show, and OnClick makes a node a
 * button. The round, bar and text buttons run these steps in a row, with shape and touch on one
 * node and icon or text in children. No state is kept here between calls; it all lives in the
 * nodes and their components.
 */
#include "ui/WidgetKit.h"

#include "lang/LangText.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/IconImage.h"

namespace game {

using engine::Image;
using engine::RectTransform;
using glm::vec2;
using glm::vec4;

engine::Node* WidgetKit::Box(engine::Node* parent, const char* name, vec2 anchor, vec2 pos,
                             vec2 size) {
    RectTransform* rt = RectTransform::Create(parent, name);
    rt->Place(anchor, pos, size);
    return rt->node();
}

void WidgetKit::Landscape(engine::Node* node, vec2 anchor, vec2 pos, vec2 size) {
    Landscape(node, engine::RectPlacement::At(anchor, pos, size));
}

void WidgetKit::Landscape(engine::Node* node, const engine::RectPlacement& place) {
    // A node without a RectTransform is passed over. Only the landscape place is written, so the
    // one given by Box stays.
    if (RectTransform* rt = RectTransform::Of(node))
        rt->landscape = place;
}

engine::Node* WidgetKit::Stretched(engine::Node* parent, const char* name, bool wholeScreen) {
    RectTransform* rt = RectTransform::Create(parent, name);
    rt->Stretch();
    rt->fillScreen = wholeScreen;
    return rt->node();
}

void WidgetKit::SpanWidth(engine::Node* node, float left, float right) {
    RectTransform* rt = RectTransform::Of(node);
    // With the anchors on both sides of the parent, sizeDelta.x is the difference from the
    // parent's width, and the middle moves by half the difference of the margins. For left 40 and
    // right 20 in a parent 1000 wide: width 1000 - 60 = 940, middle 500 + 10 = 510, so the node
    // reaches from 40 to 980.
    rt->anchorMin.x = 0.0f;
    rt->anchorMax.x = 1.0f;
    rt->pivot.x = 0.5f;
    rt->sizeDelta.x = -(left + right);
    rt->anchoredPosition.x = (left - right) * 0.5f;
}

Image* WidgetKit::Panel(engine::Node* node, vec4 color, Image::Shape shape, float radius) {
    auto* img = node->AddComponent<Image>();
    img->shape = shape;
    img->cornerRadius = radius;
    img->color = color;
    return img;
}

IconImage* WidgetKit::AddIcon(engine::Node* parent, const char* name, Icon icon, vec4 color,
                              vec2 anchor, vec2 pos, vec2 size) {
    auto* img = Box(parent, name, anchor, pos, size)->AddComponent<IconImage>();
    img->icon = icon;
    img->color = color;
    // The icon lies over its button and must not take the touch meant for the node below.
    img->raycastTarget = false;
    return img;
}

engine::Text* WidgetKit::Label(engine::Node* parent, const char* name, float fontSize, vec4 color,
                               engine::TextAlign align, vec2 anchor, vec2 pos, vec2 size,
                               std::optional<LangKey> key) {
    engine::Node* n = Box(parent, name, anchor, pos, size);
    auto* t = n->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->align = align;
    t->bold = true;
    // The text stays on one line, so a long one can only shrink, at most to 40% of its size: from
    // 50 down to 20.
    t->wrap = false;
    t->bestFit = true;
    t->minFontSize = fontSize * 0.4f;
    if (key)
        n->AddComponent<LangText>(key->group, key->id);
    return t;
}

engine::Button* WidgetKit::OnClick(engine::Node* node, std::function<void()> onClick) {
    auto* b = node->AddComponent<engine::Button>();
    b->onClick.AddListener(std::move(onClick));
    return b;
}

engine::Node* WidgetKit::RoundButton(engine::Node* parent, const char* name, Icon icon, vec2 anchor,
                                     vec2 pos, float size, std::function<void()> onClick) {
    engine::Node* n = Box(parent, name, anchor, pos, {size, size});
    Panel(n, kPanel, Image::Shape::Circle);
    OnClick(n, std::move(onClick));
    AddIcon(n, "Icon", icon, kWhite, kCentre, {0, 0}, {size * 0.55f, size * 0.55f});
    return n;
}

WidgetKit::BarButtonParts WidgetKit::BarButton(engine::Node* parent, const char* name,
                                               const LangKey& title, Icon icon, vec2 pos, vec2 size,
                                               std::function<void()> onClick) {
    BarButtonParts parts;
    parts.node = Box(parent, name, kCentre, pos, size);
    Panel(parts.node, kButton, Image::Shape::RoundedRect, 28.0f);
    OnClick(parts.node, std::move(onClick));
    // Icon and font scale with the button's height, while the title's box stays 44 high. At a
    // height of 200 the icon is 76 a side and the font size 42.
    const float iconSide = size.y * 0.38f;
    parts.icon =
        AddIcon(parts.node, "Icon", icon, kWhite, {0.5f, 0.66f}, {0, 0}, {iconSide, iconSide});
    parts.title = Label(parts.node, "Title", size.y * 0.21f, kWhite, engine::TextAlign::Center,
                        {0.5f, 0.16f}, {0, 0}, {size.x - 12.0f, 44}, title);
    parts.title->caption = true;
    return parts;
}

engine::Node* WidgetKit::TextButton(engine::Node* parent, const char* name, const LangKey& caption,
                                    vec4 color, vec2 anchor, vec2 pos, vec2 size, float fontSize,
                                    std::function<void()> onClick, float radius) {
    engine::Node* n = Box(parent, name, anchor, pos, size);
    Panel(n, color, Image::Shape::RoundedRect, radius);
    OnClick(n, std::move(onClick));
    // The box leaves 10 units free at each side and 5 above and below.
    Label(n, "Text", fontSize, kWhite, engine::TextAlign::Center, kCentre, {0, 0},
          {size.x - 20.0f, size.y - 10.0f}, caption);
    return n;
}

}  // namespace game
