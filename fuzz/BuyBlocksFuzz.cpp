// The player's stored skin purchases ("BuyBlocks"): whatever the text, reading gives one flag per
// comma-separated piece, true exactly for "True", and the flags write back as a list that reads
// the same.

#include <cstdlib>

#include "FuzzTarget.h"
#include "shops/ShopBlockContr.h"

CUBEWELL_FUZZ_TARGET(BuyBlocks) {
    const std::string text(data);
    const std::vector<bool> flags = game::ShopBlockContr::GetArrayBoolFString(text);
    size_t commas = 0;
    for (char c : text)
        commas += c == ',';
    if (flags.size() != commas + 1)
        std::abort();
    if (game::ShopBlockContr::GetArrayBoolFString(
            game::ShopBlockContr::GetStringFArrayBool(flags)) != flags)
        std::abort();
}
