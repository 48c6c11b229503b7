#pragma once
// Base of the two on/off sound buttons of the menus: holds the on (1) / off (0) value read
// from its preference and shows the matching picture.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace game {

class ButtonImage;

class SoundBtn : public engine::Component {
  public:
    // 1 = on, 0 = off.
    float Volume = 1.0f;
    // The image widget; taken from the node when not set.
    ButtonImage* _image = nullptr;
    std::string onImage = "SoundOn";
    std::string offImage = "SoundOff";

    void Start() override;
    // The press handler.
    virtual void OnOffVolume() = 0;
    // Shows onImage while Volume is above 0, else offImage.
    void AutoSetImage();

  protected:
    // The preference that holds this button's value.
    virtual std::string_view PrefKey() const = 0;
    // Flips Volume between 0 and 1 and stores it.
    void Toggle();
};

}  // namespace game
