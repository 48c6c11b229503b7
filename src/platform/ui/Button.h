#pragma once
// A pressable widget: runs its onClick listeners when a touch begins and ends on it.

#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    // What a completed press does; also callable from code and tests.
    void Click() { OnClick(); }
    void OnClick() override {
        if (IsInteractable())
            onClick.Invoke();
    }
};

}  // namespace engine
