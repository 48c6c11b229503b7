/*
 * Builds the palette once, on the first call, and hands out the same list by reference after that.
 */
#include "core/BlockSettings.h"

namespace game {

const std::vector<Color32>& BlockSettings::DefaultPalette() {
    static const std::vector<Color32> palette{
        {174, 53, 50, 255},  {174, 125, 50, 255}, {174, 171, 50, 255}, {106, 174, 50, 255},
        {50, 174, 113, 255}, {50, 164, 174, 255}, {50, 92, 174, 255},  {142, 50, 174, 255},
    };
    return palette;
}

}  // namespace game
