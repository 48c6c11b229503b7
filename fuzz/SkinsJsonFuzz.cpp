// The skin catalogue (data/skins.json): sets with their prices and looks, or a refusal that says
// why.

#include "FuzzTarget.h"
#include "core/AuthoredData.h"

CUBEWELL_FUZZ_TARGET(SkinsJson) {
    game::SkinCatalogueData skins;
    std::string error;
    if (!game::AuthoredData::ParseSkins(std::string(data), "skins.json", skins, &error)) {
        FUZZ_CHECK(error.starts_with("skins.json: "));
        return;
    }
    FUZZ_CHECK(!skins.sets.empty() && skins.sets.front().purchased);
    for (const game::SkinSetData& s : skins.sets)
        FUZZ_CHECK(s.price >= 0 && !s.skins.empty());
}
