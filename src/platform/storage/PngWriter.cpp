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

bool WritePng(const std::string& path, int width, int height,
              std::span<const std::uint8_t> rgbPixels, bool flipVertically) {
    constexpr int kChannels = 3;
    // Bounded so the row stride and the total size fit stb's int arithmetic.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Could not write {}: bad image size {}x{}", path, width, height);
        return false;
    }
    const std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels;
    if (rgbPixels.size() != expected) {
        Log::Error("Could not write {}: {} bytes of pixels for {}x{} RGB (needs {})", path,
                   rgbPixels.size(), width, height, expected);
        return false;
    }
    stbi_flip_vertically_on_write(flipVertically ? 1 : 0);
    const int ok =
        stbi_write_png(path.c_str(), width, height, kChannels, rgbPixels.data(), width * kChannels);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Could not write the image file {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
