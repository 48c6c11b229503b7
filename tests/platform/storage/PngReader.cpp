#include "platform/storage/PngReader.h"

// The only place the tests compile the decoder; its own code is not held to our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

DecodedPng ReadPng(const std::string& path) {
    DecodedPng png;
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &png.channels, 3);
    if (!data)
        return png;
    png.rgb.assign(data, data + static_cast<std::size_t>(png.width) *
                                    static_cast<std::size_t>(png.height) * 3);
    stbi_image_free(data);
    return png;
}

}  // namespace engine
