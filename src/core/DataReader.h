#pragma once
// Checked reads of the game's authored JSON files (levels, figure sets, skins, tutorials, the
// boost catalogue). A file is parsed within the nesting bound of engine::kMaxJsonDepth, and every
// read names the file and the member it refuses:
//   "data/levels/Tower.json: fieldSize.x: missing"
//   "data/boosts.json: boosts[0].price = -5, must be a whole number from 1 to 1000000000"
// A quoted value is cut to kShownChars characters, so a hostile file cannot make a message as
// long as itself.
//
// This is the one place of the game that includes the JSON library: the library's header is
// costly to compile, and its users here see only DataValue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DataValue;

// A refusal: the whole message, file and member included.
struct DataRefusal {
    std::string message;
};

class DataReader {
  public:
    // The most characters of a value a refusal quotes.
    static constexpr std::size_t kShownChars = 80;

    // Parses `text` (named `file` in messages) and runs `read` on its top value, which may throw
    // a DataRefusal through any Fail. False with the message in `error` when the text is not
    // JSON, nests too deeply or is refused.
    static bool Read(std::string_view text, const std::string& file,
                     const std::function<void(const DataValue& root)>& read, std::string* error);
    // `text` between double quotes for a message, cut to kShownChars.
    static std::string Quote(std::string_view text);
    // `text` cut to at most `most` bytes at a UTF-8 boundary, with "..." when cut.
    static std::string Cut(std::string_view text, std::size_t most = kShownChars);
};

// One value of a file being read, with its place in the file ("mood.skyTop[1]"; empty for the
// top value). Valid only inside the DataReader::Read call that made it.
class DataValue {
  public:
    const std::string& path() const { return path_; }

    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;
    // A number as a double, or nothing when the value is not a number.
    std::optional<double> number() const;
    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    // Element `i` of an array (i < size()).
    DataValue operator[](std::size_t i) const;
    // The member `key` of an object, or nothing.
    std::optional<DataValue> find(std::string_view key) const;
    // The member `key`, refused as missing when it is not there.
    DataValue member(std::string_view key) const;
    // The names of an object's members, in file order. A name goes into a message through
    // find(name) or DataReader::Quote, which cut it.
    std::vector<std::string> keys() const;
    // The same value under another name in messages, such as `figures[2] "Tee4"`.
    DataValue named(std::string path) const { return Child(node_, std::move(path)); }

    // The value read as a type; refused with the value and the reason when it is not one, or
    // not in [min, max]. Numbers are never wrapped or cast out of range.
    std::int32_t Int(std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int32_t max = std::numeric_limits<std::int32_t>::max()) const;
    float Float(float min = std::numeric_limits<float>::lowest(),
                float max = std::numeric_limits<float>::max()) const;
    // A number in [min, max] as a double; refused with "<what> must be a number from min to max".
    double Number(double min, double max, std::string_view what) const;
    bool Bool() const;
    std::string String() const;
    // This value, refused unless it is an object / array.
    DataValue Object() const;
    DataValue Array() const;

    // A member read as a type, or `fallback` when the object has no such member.
    std::int32_t Int(std::string_view key, std::int32_t fallback,
                     std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int32_t max = std::numeric_limits<std::int32_t>::max()) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, const std::string& fallback) const;

    // Refuses the file: "<file>: <place>: <reason>" ("<file>: <reason>" at the top).
    [[noreturn]] void Fail(std::string_view reason) const;
    // Refuses this value: "<file>: <place> = <value>, <reason>".
    [[noreturn]] void FailValue(std::string_view reason) const;

  private:
    // The value as compact JSON, cut to DataReader::kShownChars.
    std::string Shown() const;
    friend class DataReader;
    DataValue(const std::string* file, const void* node, std::string path)
        : file_(file), node_(node), path_(std::move(path)) {}
    DataValue Child(const void* node, std::string path) const {
        return DataValue(file_, node, std::move(path));
    }
    std::string Join(std::string_view key) const;

    const std::string* file_;
    const void* node_;  // the library's value; its type stays in DataReader.cpp
    std::string path_;
};

}  // namespace game
