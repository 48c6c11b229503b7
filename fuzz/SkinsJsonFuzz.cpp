// The skin catalogue (data/skins.json): sets with their prices and looks, or a refusal that says
// why.

#include "FuzzTarget.h"
#include "core/AuthoredData.h"
#include "platform/text/Json.h"

CUBEWELL_FUZZ_TARGET(SkinsJson) {
    game::SkinCatalogueData skins;
    std::string error;
    if (!game::AuthoredData::ParseSkins(std::string(data), "skins.json", skins, &error)) {
        FUZZ_CHECK(error.starts_with("skins.json: "));
        return;
    }
    FUZZ_CHECK(!skins.sets.empty() && skins.sets.front().purchased);
    // An accepted price is the number written, never one wrapped into range.
    const auto json = engine::ParseJsonAs<nlohmann::json>(data);
    FUZZ_CHECK(json.has_value());
    for (std::size_t i = 0; i < skins.sets.size(); ++i) {
        const game::SkinSetData& s = skins.sets[i];
        FUZZ_CHECK(s.price >= 0 && !s.skins.empty());
        FUZZ_CHECK((*json)["sets"][i]["price"] == s.price);
    }
}
