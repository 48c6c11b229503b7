#pragma once
// Read-back of the finished frame, for screenshots. The running renderer installs the provider;
// headless runs have none, and Capture then returns false.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// An RGB8 picture of the screen, top row first.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

class ScreenCapture {
  public:
    using Provider = std::function<bool(CapturedImage& out)>;
    // Installs the provider (null: none).
    static void SetProvider(Provider provider);
    // Reads the frame drawn so far; call it at the end of the frame for a complete picture.
    static bool Capture(CapturedImage& out) { return provider_ && provider_(out); }
    static bool available() { return static_cast<bool>(provider_); }

  private:
    static inline Provider provider_;
};

}  // namespace engine
