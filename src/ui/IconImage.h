#pragma once
// An image widget that shows one of the game's drawn icons, with the image's tint, fill and
// alpha; change `icon` to change the picture.

#include "platform/ui/Image.h"
#include "ui/IconPainter.h"

namespace game {

class IconImage : public engine::Image {
  public:
    IconImage() {
        shape = Shape::Painted;
        painter = [this](const engine::GuiRect& rect, const glm::vec4& color) {
            IconPainter::Draw(icon, rect, color);
        };
    }
    IconImage(const IconImage&) = delete;
    IconImage& operator=(const IconImage&) = delete;

    Icon icon = Icon::None;
};

}  // namespace game
