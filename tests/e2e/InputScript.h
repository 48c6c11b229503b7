#pragma once
// An input script for the binary's --input: taps at fractions of the screen and key presses,
// by frame, one line each.

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace game {

struct InputScript {
    std::vector<std::string> lines;

    void Tap(long frame, glm::vec2 at);
    // The key down at `frame` and up on the next.
    void Key(long frame, const char* key);
    template <typename... L>
    void Lines(L... more) {
        (lines.push_back(more), ...);
    }
    // The quick drop again and again, every 12 frames from `from`, each released before `to`:
    // pieces pile up in the middle until the well overflows.
    void QuickDrops(long from, long to);
    // Writes the script to `file`; returns its path.
    std::string Write(const std::filesystem::path& file) const;
};

}  // namespace game
