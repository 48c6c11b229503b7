#include "audio/SoundBtn.h"

#include "audio/ButtonImage.h"
#include "platform/storage/Prefs.h"

namespace game {

void SoundBtn::Start() {
    if (!_image)
        _image = GetComponent<ButtonImage>();
    Volume = engine::Prefs::GetFloat(PrefKey(), 1.0f);
    AutoSetImage();
}

void SoundBtn::AutoSetImage() {
    if (_image)
        _image->SetPicture(Volume > 0.0f ? onImage : offImage);
}

void SoundBtn::Toggle() {
    Volume = Volume > 0.0f ? 0.0f : 1.0f;
}

}  // namespace game
