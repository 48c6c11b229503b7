/*
 * Converts between 8-bit colours and the float colour in the cube's material, which is where the
 * colour is kept.
 */
#include "core/BlockColor.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"

namespace game {

void BlockColor::setColor(Color32 color) {
    if (auto* r = GetComponent<engine::MeshRenderer>())
        r->material().SetColor("_BaseColor", glm::vec4(color) / 255.0f);
}

Color32 BlockColor::getColor() const {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (!r)
        return Color32(255, 255, 255, 255);
    const glm::vec4 c = r->material().GetColor("_BaseColor");
    auto channel = [](float v) {
        // The clamp must come before the cast: 1.2 would become 306, which wraps to 50 in eight
        // bits.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return Color32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

}  // namespace game
