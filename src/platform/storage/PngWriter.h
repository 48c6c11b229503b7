#pragma once
// Writing screenshots and other images as PNG files.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Writes `pixels` (rows of width × `channels` bytes, 3 for RGB or 4 for RGBA with
// transparency; top row first unless `flipVertically`, for pixels read back from OpenGL bottom
// row first) as a PNG file. Returns false, after logging an error, when the sizes do not match
// or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels,
              bool flipVertically, int channels = 3);

}  // namespace engine
