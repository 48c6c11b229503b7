#pragma once
// Textures on the device: the font atlas (one channel of glyph coverage), a white texel for
// shapes of one colour, and the game's small textures (icons, sprites) uploaded on first use and
// again after their version changes; those not drawn for a while are freed.

#include <cstdint>
#include <unordered_map>

#include "platform/render/gl/GLBackend.h"

namespace engine {
class Texture;
}

namespace engine::gl {

class Textures {
  public:
    Textures() = default;
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // Uploads the font atlas and the white texel.
    void Init();
    // The texture on the device, uploaded first if need be; `frame` marks it used.
    GLuint Get(const Texture& texture, long frame);
    // Frees textures not drawn for a while (their owners are likely gone).
    void FreeUnused(long frame);

    GLuint font() const { return font_; }
    GLuint white() const { return white_; }

  private:
    struct Uploaded {
        GLuint id = 0;
        uint32_t version = 0;
        long lastUsed = 0;
    };
    std::unordered_map<uint32_t, Uploaded> uploaded_;
    GLuint font_ = 0, white_ = 0;
};

}  // namespace engine::gl
