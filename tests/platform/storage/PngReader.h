#pragma once
// Reading back the PNG files the game writes, for tests that look at their pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedPng {
    int width = 0, height = 0;
    // The file's own channel count (3 for RGB, 4 with transparency).
    int channels = 0;
    // Rows of width × 3 bytes, top row first; empty when the file cannot be read.
    std::vector<std::uint8_t> rgb;
};

DecodedPng ReadPng(const std::string& path);

}  // namespace engine
