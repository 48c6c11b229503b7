/*
 * Keeps a chosen index into a list of options and shows the list as a popup that the canvas draws
 * and routes touches to. Drawing and hit testing both take their rows from RowRect, so they agree
 * on where a row is. The open flag here and the canvas' popup reference change together through
 * Show and ClosePopup.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFocus.h"

namespace engine {

int Dropdown::Clamp(int v) const {
    // An empty list would give std::clamp an upper bound of -1, below the lower one, which is
    // undefined. With three options, 7 becomes 2 and -4 becomes 0.
    if (options.empty())
        return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    v = Clamp(v);
    // Choosing the current row again notifies nobody.
    if (v == value_)
        return;
    value_ = v;
    RefreshShownValue();
    // Runs last, so listeners see the new value and caption.
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<std::string> list) {
    options = std::move(list);
    // A shorter list can move the choice, index 4 of three options becoming 2, without telling the
    // listeners.
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& list) {
    options.insert(options.end(), list.begin(), list.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

std::string Dropdown::Caption() const {
    if (value_ >= 0 && value_ < static_cast<int>(options.size()))
        return options[static_cast<size_t>(value_)];
    return {};
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->SetText(Caption());
}

void Dropdown::Show() {
    if (options.empty() || !isActiveAndEnabled())
        return;
    open_ = true;
    Canvas::SetOpenPopup(this);
}

void Dropdown::ClosePopup() {
    open_ = false;
    keyRow = -1;
    // SetOpenPopup(nullptr) calls back into this method once; by then no popup is registered, so
    // this check ends the second pass. It also leaves another dropdown's open list alone.
    if (Canvas::openPopup() == this)
        Canvas::SetOpenPopup(nullptr);
}

void Dropdown::OnClick() {
    if (!IsInteractable())
        return;
    if (open_)
        ClosePopup();
    else
        Show();
}

void Dropdown::OnDisable() {
    ClosePopup();
    Selectable::OnDisable();
}

void Dropdown::PopupSelect(int row) {
    // Closed first, so listeners of the new value run with the list already gone.
    ClosePopup();
    if (IsInteractable())
        SetValue(row);
}

UiRect Dropdown::RowRect(int row) const {
    Canvas* c = node() ? node()->GetComponentInParent<Canvas>() : nullptr;
    UiRect own = c ? c->ScreenRectOf(node()) : UiRect{};
    float h = own.height;
    int n = static_cast<int>(options.size());
    // Screen y grows upwards. A box at y 500, 100 high, with four rows reaches down to 100; with
    // six it would reach -100, so the list goes above, from 1200 down to 600. Row 0 is at the top
    // either way.
    float below = own.y - h * static_cast<float>(n);
    bool fitsBelow = below >= Canvas::safeRect().y;
    float top = fitsBelow ? own.y : own.y + own.height + h * static_cast<float>(n);
    return {own.x, top - h * static_cast<float>(row + 1), own.width, h};
}

int Dropdown::PopupRowAt(glm::vec2 p) const {
    if (!open_)
        return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (RowRect(i).Contains(p))
            return i;
    return -1;
}

void Dropdown::Draw(const UiVisit& v) {
    // A separate caption text shows the value, so neither caption nor arrow is drawn here.
    if (captionText)
        return;
    GuiRect r = v.gui();
    float px = v.pixelScale();
    glm::vec4 c = textColor;
    c.a *= v.alpha * (IsInteractable() ? 1.0f : 0.5f);
    float pad = 24.0f * px;
    // The arrow is 30% of the height, at most 36 units; the three pads taken off the text width
    // are left, right and between text and arrow.
    float arrow = std::min(r.height * 0.3f, 36.0f * px);
    Gui::DrawText({r.x + pad, r.y + (r.height - fontSize * px) * 0.5f,
                   std::max(0.0f, r.width - pad * 3 - arrow), fontSize * px},
                  Caption(), fontSize * px, c, TextAlign::Left, false, false);
    float ax = r.x + r.width - pad - arrow, ay = r.y + r.height * 0.5f;
    if (open_)
        Gui::DrawTriangle({ax, ay + arrow * 0.3f}, {ax + arrow, ay + arrow * 0.3f},
                          {ax + arrow * 0.5f, ay - arrow * 0.3f}, c);
    else
        Gui::DrawTriangle({ax, ay - arrow * 0.3f}, {ax + arrow, ay - arrow * 0.3f},
                          {ax + arrow * 0.5f, ay + arrow * 0.3f}, c);
}

void Dropdown::DrawPopup() {
    if (!open_ || options.empty())
        return;
    Canvas* canvas = node()->GetComponentInParent<Canvas>();
    float px = canvas ? canvas->scaleFactor() : 1.0f;
    float sh = static_cast<float>(Input::screenHeight());
    UiRect first = RowRect(0);
    UiRect last = RowRect(static_cast<int>(options.size()) - 1);
    // Spans the first to the last row: rows at y 400 down to 100, each 100 high, give a background
    // from 100 with height 400.
    UiRect all{first.x, std::min(first.y, last.y), first.width,
               std::abs(first.y - last.y) + first.height};
    Gui::DrawRect(ToGuiRect(all, sh), listColor, 16.0f * px);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        GuiRect row = ToGuiRect(RowRect(i), sh);
        if (i == value_)
            Gui::DrawRect(row, selectedRowColor, 12.0f * px);
        float pad = 24.0f * px;
        Gui::DrawText({row.x + pad, row.y + (row.height - fontSize * px) * 0.5f,
                       row.width - pad * 2, fontSize * px},
                      options[static_cast<size_t>(i)], fontSize * px, textColor, TextAlign::Left,
                      i == value_, false);
        // No row matches -1, the value ClosePopup leaves, so the ring shows only once a key row is
        // set.
        if (i == keyRow)
            Gui::DrawRect(ToGuiRect(UiFocus::RingRect(RowRect(i)), sh), UiFocus::RingColor(),
                          14.0f * px, false, std::max(2.0f, 5.0f * px));
    }
}

}  // namespace engine
