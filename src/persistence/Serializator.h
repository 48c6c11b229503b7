#pragma once
// The stored form of a running game: one compact JSON text per level under "LevelSave" + the
// level's scene name. Members are written in the record's field order, every field present;
// vectors as {"x","y","z"}, rotations as {"x","y","z","w"}, colours as {"r","g","b","a"} with
// integers 0 to 255, enumerations as their numbers, a cube's "inst" as {"instanceID":0}.
//
// This text is a contract with players' saved games: never rename, reorder or drop a member.
// The reader takes what it finds: unknown members are ignored, a missing or unusable member
// leaves the field as it was, and each of those is reported so the caller can log it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/GameState.h"
#include "platform/storage/PrefsStore.h"

namespace game {

class Serializator {
  public:
    // What a read found. Paths name members the way the text does: "timeToEnd",
    // "nextBlock.color", "Items[3].placeInArray".
    struct ReadResult {
        // The text was a JSON object; when false nothing was read.
        bool json = false;
        // Why the text is not a JSON object (parser message), when it is not.
        std::string error;
        std::vector<std::string> missing;
        // Members present but unusable, each with the reason ("Score: must be a number").
        std::vector<std::string> problems;

        bool Missing(std::string_view path) const;
        bool whole() const { return json && missing.empty() && problems.empty(); }
    };

    // The compact stored text of `state`, appended to `out`.
    static void AppendJson(const GameState& state, std::string& out);
    static std::string ToJson(const GameState& state);

    // Reads `text` over `state`: each member found and usable sets its field; Items, when
    // present, replaces the list (records that are not objects are skipped).
    static ReadResult FromJson(std::string_view text, GameState& state);

    // Stores the text of `state` under "LevelSave" + `scene` (one durable write, in one
    // transaction with the changes `alongside`; none when there are none and the store already
    // holds that very text) and logs one line when the game changed. Returns the length of the
    // text.
    static std::size_t SaveJson(const GameState& state, std::string_view scene,
                                const std::vector<engine::PrefChange>& alongside = {});
    // The same for the active scene.
    static std::size_t SaveJson(const GameState& state);

    // The stored text of `scene`, if there is one.
    static std::optional<std::string> StoredText(std::string_view scene);
    // A fresh GameState read from the stored text of `scene` (empty when there is none); what
    // is damaged is logged with the text.
    static GameState DeJson(std::string_view scene);
    static GameState DeJson();

    // One warning line for a damaged stored text: what is wrong and the text itself, so a
    // player's report carries it.
    static void LogDamage(std::string_view key, const ReadResult& result,
                          const std::vector<std::string>& more, std::string_view text);
};

}  // namespace game
