#pragma once
// The 32-bit FNV-1a hash of a text: small, fast and the same on every platform and run, for
// seeds and names derived from text (unlike std::hash, which may differ between libraries).

#include <cstdint>
#include <string_view>

namespace engine {

constexpr std::uint32_t Fnv1a32(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace engine
