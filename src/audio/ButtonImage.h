#pragma once
// What a sound button needs of its image widget: to show one of its pictures, named. The menu
// that places the button puts a component implementing this on the button's node and maps the
// names to what the widget draws.

#include <string>

namespace game {

class ButtonImage {
  public:
    virtual ~ButtonImage() = default;
    virtual void SetPicture(const std::string& picture) = 0;
};

}  // namespace game
