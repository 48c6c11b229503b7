#pragma once
// Base of the two on/off sound buttons of the menus: holds the on (1) / off (0) value read
// from its preference and shows the matching picture on its image widget. The menu that
// places a button wires the button widget's onClick to OnOffVolume.

#include <string_view>

#include "core/PrefKeys.h"
#include "platform/engine/Component.h"
#include "ui/IconPainter.h"

namespace game {

class IconImage;

class SoundBtn : public engine::Component {
  public:
    // 1 = on, 0 = off.
    float Volume = 1.0f;
    // The image widget; when not set, the first IconImage on the node or below it.
    IconImage* _image = nullptr;
    // The two pictures: drawn icons.
    Icon onImage = Icon::SoundOn;
    Icon offImage = Icon::SoundOff;

    void Start() override;
    // The press handler.
    virtual void OnOffVolume() = 0;
    // Shows onImage while Volume is above 0, else offImage.
    void AutoSetImage();

  protected:
    // The preference that holds this button's value.
    virtual const FloatPref& StoredVolume() const = 0;
    // Flips Volume between 0 and 1.
    void Toggle();
};

}  // namespace game
