/*
 * Checks an image's size against its pixel buffer, then has stb_image_write encode it and write
 * the file. Both checks run before the encoder, which gets only a pointer and would read past a
 * buffer that is too short. Each failure is logged and returns false.
 */
#include "platform/storage/PngWriter.h"

#include "platform/engine/Log.h"

// The only place the encoder is compiled; its own code is not held to our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels,
              bool flipVertically, int channels) {
    // Bounded so the row stride and the total size fit stb's int arithmetic.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (channels != 3 && channels != 4)) {
        Log::Error("Could not write {}: bad image size {}x{} with {} channels", path, width, height,
                   channels);
        return false;
    }
    const char* format = channels == 4 ? "RGBA" : "RGB";
    // Widened before multiplying. The largest image, 16384 x 16384 with 4 channels, needs
    // 1073741824 bytes, which still fits a 32-bit int.
    const std::size_t expected = static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) *
                                 static_cast<std::size_t>(channels);
    if (pixels.size() != expected) {
        Log::Error("Could not write {}: {} bytes of pixels for {}x{} {} (needs {})", path,
                   pixels.size(), width, height, format, expected);
        return false;
    }
    // The flip setting is global in stb, so it is set for this call and put back to 0 before the
    // result is looked at, on failure too.
    stbi_flip_vertically_on_write(flipVertically ? 1 : 0);
    const int ok =
        stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Could not write the image file {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
