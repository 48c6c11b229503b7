#pragma once
// A choice among text options. A press opens the list of options under it (above it when
// there is no room below in the safe area), drawn over every canvas; a press on an option
// selects it and closes the list, a press anywhere else only closes it. The selected option's text
// shows in `captionText` when set, otherwise the dropdown draws it with an arrow.

#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

class Dropdown : public Selectable {
  public:
    std::vector<std::string> options;
    UiEvent<int> onValueChanged;
    Ref<Text> captionText;
    float fontSize = 40.0f;  // canvas units, for the caption it draws and the list
    glm::vec4 textColor{1.0f};
    glm::vec4 listColor{0.08f, 0.11f, 0.19f, 0.96f};
    glm::vec4 selectedRowColor{0.20f, 0.45f, 0.75f, 1.0f};
    // The row the keyboard or a controller points at in the open list (-1: none).
    int keyRow = -1;

    int value() const { return value_; }
    // Selects an option (clamped to the options) and tells the listeners when it changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void SetOptions(std::vector<std::string> list);
    void AddOptions(const std::vector<std::string>& list);
    void ClearOptions();
    // Shows the selected option's text again (after the options changed).
    void RefreshShownValue();

    bool isOpen() const { return open_; }
    void Show();
    void Hide() { ClosePopup(); }

    void OnClick() override;
    void OnDisable() override;
    void Draw(const UiVisit& v) override;

    // The open list, for the canvas: its rows on screen (pixels, y up), the row under a point
    // (-1 when none), a selection, drawing.
    UiRect RowRect(int row) const;
    int PopupRowAt(glm::vec2 screenPos) const;
    void PopupSelect(int row);
    void ClosePopup();
    void DrawPopup();

  private:
    int Clamp(int v) const;
    std::string Caption() const;
    bool open_ = false;
    int value_ = 0;
};

}  // namespace engine
