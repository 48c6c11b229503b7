#pragma once
// Draws recorded overlay commands (rects, lines, triangles, circles, clips) into an RGBA image
// on the CPU, anti-aliased by supersampling. It lets the build export the game's drawn icons as
// image files without a GPU or a display; text and textures are not drawn.

#include <cstdint>
#include <vector>

#include "platform/engine/Gui.h"

namespace tools {

class GuiRasterizer {
  public:
    // A transparent image of that size; `samples` per pixel side (samples² per pixel).
    GuiRasterizer(int width, int height, int samples = 4);

    // Draws the commands over the image in the order given (clips nest as pushed).
    void Draw(const std::vector<const engine::GuiCommand*>& commands);
    // Counts of commands that could not be drawn (text, textures).
    int skipped() const { return skipped_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Straight (not premultiplied) RGBA, 4 bytes per pixel, top row first.
    std::vector<std::uint8_t> Rgba() const;

  private:
    struct Clip {
        float x0, y0, x1, y1;
    };
    template <typename Inside>
    void Fill(float x0, float y0, float x1, float y1, const glm::vec4& color, Inside inside);
    void DrawOne(const engine::GuiCommand& c);

    int width_, height_, samples_;
    std::vector<glm::vec4> premultiplied_;  // colour × alpha, alpha
    std::vector<Clip> clips_;
    int skipped_ = 0;
};

}  // namespace tools
