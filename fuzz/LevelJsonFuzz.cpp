// Level files (data/levels/<Scene>.json), read twice: the level setting, within its bounds, and
// the planet's catalogue entry; each gives its data or a refusal that says why.

#include "FuzzTarget.h"
#include "core/AuthoredData.h"
#include "platform/text/Json.h"

CUBEWELL_FUZZ_TARGET(LevelJson) {
    game::LevelInShop planet;
    std::string planetError;
    if (!game::AuthoredData::ParsePlanet(std::string(data), "levels/Fuzz.json", planet,
                                         &planetError))
        FUZZ_CHECK(planetError.starts_with("levels/Fuzz.json: "));

    game::LevelSettingData level;
    std::string error;
    if (!game::AuthoredData::ParseLevel(std::string(data), "levels/Fuzz.json", level, &error)) {
        FUZZ_CHECK(error.starts_with("levels/Fuzz.json: "));
        return;
    }
    // An accepted size is the number written, never one wrapped into range.
    const auto json = engine::ParseJsonAs<nlohmann::json>(data);
    FUZZ_CHECK(json.has_value());
    for (int a = 0; a < 3; ++a) {
        FUZZ_CHECK(level.fieldSize[a] >= 3 && level.fieldSize[a] <= 64);
        FUZZ_CHECK((*json)["fieldSize"][static_cast<std::size_t>(a)] == level.fieldSize[a]);
    }
    FUZZ_CHECK(level.startTime > 0 && level.starsHighscore.size() == 3);
}
