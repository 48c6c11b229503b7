#pragma once
// The fonts every overlay draws with: DejaVu Sans and DejaVu Sans Bold, rasterized once into
// one atlas shared by all ImGui contexts of the process, at a few pixel sizes with Latin and
// Cyrillic glyphs. Text of any size is drawn from the nearest rasterized size (scaled).

#include <glm/vec2.hpp>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class Fonts {
  public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Builds the shared atlas on first call. When a font file is missing or unreadable it logs
    // an error, returns false with a message naming the file, and the atlas falls back to
    // ImGui's built-in font (Latin only) so drawing still works.
    static bool Load(std::string* error = nullptr);
    // Starts rasterizing the atlas on a thread of its own (it takes a while), for the first Load
    // to take over: the start of a run does other slow work meanwhile (opening the display).
    // Nothing but that Load may touch the fonts until then.
    static void LoadInBackground();
    static bool loaded() { return loaded_; }
    static ImFontAtlas* Atlas();
    // Frees the atlas (the end of the program, once no overlay uses it); a later use loads again.
    static void Unload();

    // Builds a throw-away atlas from two font files: false and a message naming the file that
    // is missing or unreadable.
    static bool Verify(const std::string& regularPath, const std::string& boldPath,
                       std::string* error);

    // The rasterized face nearest to (and preferably not smaller than) `pixelSize`.
    static ImFont* Pick(float pixelSize, bool bold);
    static ImFont* Regular(float pixelSize = 24.0f) { return Pick(pixelSize, false); }
    static ImFont* Bold(float pixelSize = 24.0f) { return Pick(pixelSize, true); }
    // Width and height in pixels of a text (lines split at '\n'), drawn at `pixelSize`.
    static glm::vec2 Measure(const std::string& utf8, float pixelSize, bool bold);

    static const std::vector<float>& sizes();
    // Frees the atlas's own copy of its pixels, for a run with one renderer once that has the
    // atlas as a texture (megabytes); a renderer made after that cannot load the fonts.
    static void ReleaseTexturePixels();
    static bool texturePixelsReleased() { return pixelsReleased_; }
    // For runs that never show text (headless): rasterize a single size, used only to measure.
    // Must be set before the first Load.
    static void SetMetricsOnly(bool metricsOnly) { metricsOnly_ = metricsOnly; }

  private:
    static inline bool metricsOnly_ = false;
    static inline bool pixelsReleased_ = false;
    static inline bool loaded_ = false;
    static inline bool attempted_ = false;
    static inline std::string error_;
};

}  // namespace engine
