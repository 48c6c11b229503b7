/*
 * Puts textures on the device and frees those that go unused. Get looks a texture up by its id,
 * uploads it when it is new or its version has changed, and stamps it with the frame number.
 * FreeUnused compares those stamps with the current frame, so both must be given the same counter.
 * The font atlas and a white texel are made once by Init and stay until destruction.
 */
#include "platform/render/gl/GLTextures.h"

#include <imgui.h>

#include "platform/engine/Gui.h"
#include "platform/render/Fonts.h"

namespace engine::gl {
namespace {

constexpr long kKeepFrames = 600;  // unused uploaded textures are freed after this

}  // namespace

Textures::~Textures() {
    for (auto& [id, t] : uploaded_)
        glDeleteTextures(1, &t.id);
    GLuint own[] = {font_, white_};
    glDeleteTextures(2, own);
}

void Textures::Init() {
    // The font atlas, one channel of glyph coverage (the overlay's coverage variant reads it as
    // white with that alpha).
    unsigned char* pixels = nullptr;
    int fw = 0, fh = 0;
    Fonts::Atlas()->GetTexDataAsAlpha8(&pixels, &fw, &fh);
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    // Rows are tightly packed, one byte per texel. With the default alignment of 4, a width that
    // is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fw, fh, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint Textures::Get(const Texture& texture, long frame) {
    Uploaded& t = uploaded_[texture.id()];
    t.lastUsed = frame;
    // Versions are stored plus one, so a texture at version 0 is stored as 1 and matches only
    // after an upload.
    if (t.id && t.version == texture.version() + 1)
        return t.id;
    if (!t.id)
        glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Specifies the storage afresh, so a new version may have another size under the same GL name.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = texture.version() + 1;  // 0 means "never uploaded"
    return t.id;
}

void Textures::FreeUnused(long frame) {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        // A texture last used in frame 100 is kept through frame 700 and freed at 701.
        if (frame - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
