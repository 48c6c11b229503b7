/*
 * Turns the stored preference into a value and its picture.
 */
#include "audio/SoundBtn.h"

#include "ui/IconImage.h"

namespace game {

void SoundBtn::Start() {
    if (!_image && node())
        _image = node()->GetComponentInChildren<IconImage>();
    Volume = StoredVolume().Get();
    AutoSetImage();
}

void SoundBtn::AutoSetImage() {
    if (!_image)
        return;
    _image->icon = Volume > 0.0f ? onImage : offImage;
}

void SoundBtn::Toggle() {
    // A stored 0.3 counts as on: one press gives 0, the next 1.
    Volume = Volume > 0.0f ? 0.0f : 1.0f;
}

}  // namespace game
