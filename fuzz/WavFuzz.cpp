// WAV files: a clip of whole frames with samples in full scale, or a refusal that says why.

#include <cmath>

#include "FuzzTarget.h"
#include "platform/sound/AudioClip.h"

CUBEWELL_FUZZ_TARGET(Wav) {
    std::string error, warning;
    auto clip =
        engine::AudioClip::ParseWav("fuzz.wav", reinterpret_cast<const std::uint8_t*>(data.data()),
                                    data.size(), error, &warning);
    if (!clip) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(clip->channels() == 1 || clip->channels() == 2);
    for (long f = 0; f < clip->frames(); f += 97)
        for (int c = 0; c < clip->channels(); ++c)
            FUZZ_CHECK(std::isfinite(clip->Sample(f, c)));
}
