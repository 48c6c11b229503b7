// Figure sets (data/figures/<Scene>.json): figures of 1 to 5 cubes within the 3 x 3 x 3 block
// around their root, or a refusal that says why.

#include <cstdlib>

#include "FuzzTarget.h"
#include "core/AuthoredData.h"

CUBEWELL_FUZZ_TARGET(FiguresJson) {
    game::FigureSetData set;
    std::string error;
    if (!game::AuthoredData::ParseFigures(std::string(data), "figures/Fuzz.json", set, &error)) {
        FUZZ_CHECK(error.starts_with("figures/Fuzz.json: "));
        return;
    }
    FUZZ_CHECK(!set.figures.empty());
    for (const game::FigureData& f : set.figures) {
        FUZZ_CHECK(!f.cubes.empty() && f.cubes.size() <= 5);
        for (const auto& c : f.cubes)
            FUZZ_CHECK(std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && std::abs(c.z) <= 1);
    }
}
