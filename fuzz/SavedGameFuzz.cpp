// The stored text of a running game (preference "LevelSave" + scene): any bytes either read as a
// record, with what was unusable reported, or are refused with a reason; what is read writes a
// text that reads back whole and unchanged. The saved-game reader accepts every document the
// JSON library accepts within the nesting bound.

#include <nlohmann/json.hpp>

#include "FuzzTarget.h"
#include "persistence/Serializator.h"
#include "platform/text/Json.h"
#include "platform/text/ParsedJson.h"

CUBEWELL_FUZZ_TARGET(SavedGame) {
    engine::ParsedJson json;
    std::string error;
    const bool parsed = json.Parse(data, &error);
    FUZZ_CHECK(parsed == error.empty());
    // The library takes a NUL byte for the end of the text; the reader refuses what follows.
    if (data.find('\0') == std::string_view::npos && !engine::JsonTooDeepAt(data) &&
        nlohmann::json::accept(data))
        FUZZ_CHECK(parsed);

    game::GameState state;
    const game::Serializator::ReadResult read = game::Serializator::FromJson(data, state);
    if (!read.json) {
        FUZZ_CHECK(!read.error.empty());
        return;
    }
    const std::string text = game::Serializator::ToJson(state);
    game::GameState back;
    FUZZ_CHECK(game::Serializator::FromJson(text, back).whole());
    FUZZ_CHECK(game::Serializator::ToJson(back) == text);
}
