/*
 * Parses a JSON text once and passes a callback handles into the parsed tree. A handle is a
 * pointer to the file name, a pointer to a node and a path in text, which grows as find, member
 * and operator[] step down. A failed check throws DataRefusal, which leaves the callback at once;
 * Read catches it and turns it into false and a message. The tree and the file name are borrowed,
 * so a handle kept after Read returns would dangle.
 */
#include "core/DataReader.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/text/Json.h"
#include "platform/text/JsonNumbers.h"

namespace game {
namespace {

// Numbers of authored files are read as doubles, so a range check sees the number written.
using Json = nlohmann::json;

// The cast holds because node_ starts as the Json root in Read and is only ever replaced by a node
// of that same tree.
const Json& Node(const void* node) {
    return *static_cast<const Json*>(node);
}

constexpr bool FullRange(std::int32_t min, std::int32_t max) {
    return min == std::numeric_limits<std::int32_t>::min() &&
           max == std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool DataReader::Read(std::string_view text, const std::string& file,
                      const std::function<void(const DataValue& root)>& read, std::string* error) {
    try {
        std::string why;
        const std::optional<Json> json = engine::ParseJsonAs<Json>(text, &why);
        if (!json)
            throw DataRefusal{
                fmt::format("{}: not valid JSON: {}", file, Cut(why, 3 * kShownChars))};
        // The parsed tree is a local of this block and dies with it. The root's empty path makes
        // Fail leave the place out. Exceptions other than DataRefusal pass through to the caller.
        read(DataValue(&file, &*json, std::string()));
        return true;
    } catch (const DataRefusal& refusal) {
        if (error)
            *error = refusal.message;
        return false;
    }
}

std::string DataReader::Quote(std::string_view text) {
    return "\"" + Cut(text) + "\"";
}

std::string DataReader::Cut(std::string_view text, std::size_t most) {
    if (text.size() <= most)
        return std::string(text);
    // Cut at the start of a UTF-8 sequence, so the message stays valid text.
    std::size_t cut = most;
    // text[cut] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's first byte: with a two-byte letter at bytes 79 and 80 and most = 80, 79
    // bytes stay. The "..." comes on top of `most`.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

bool DataValue::isObject() const {
    return Node(node_).is_object();
}
bool DataValue::isArray() const {
    return Node(node_).is_array();
}
bool DataValue::isString() const {
    return Node(node_).is_string();
}
bool DataValue::isNumber() const {
    return Node(node_).is_number();
}
bool DataValue::isBool() const {
    return Node(node_).is_boolean();
}

std::optional<double> DataValue::number() const {
    const Json& j = Node(node_);
    if (!j.is_number())
        return std::nullopt;
    return j.get<double>();
}

// The type is tested first because the library's own size() gives 1 for a lone number or text.
std::size_t DataValue::size() const {
    const Json& j = Node(node_);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

DataValue DataValue::operator[](std::size_t i) const {
    return Child(&Node(node_)[i], fmt::format("{}[{}]", path_, i));
}

std::optional<DataValue> DataValue::find(std::string_view key) const {
    const Json& j = Node(node_);
    if (!j.is_object())
        return std::nullopt;
    auto it = j.find(key);
    if (it == j.end())
        return std::nullopt;
    return Child(&*it, Join(key));
}

DataValue DataValue::member(std::string_view key) const {
    std::optional<DataValue> v = find(key);
    // There is no node to point at, so the parent's stands in; Fail prints only the path, whereas
    // FailValue would quote the parent's value as the member's.
    if (!v)
        Child(node_, Join(key)).Fail("missing");
    return *v;
}

std::vector<std::string> DataValue::keys() const {
    std::vector<std::string> out;
    const Json& j = Node(node_);
    if (j.is_object())
        for (const auto& [key, value] : j.items())
            out.push_back(key);
    return out;
}

std::int32_t DataValue::Int(std::int32_t min, std::int32_t max) const {
    std::string reason;
    const std::optional<std::int32_t> i = engine::JsonInt32(Node(node_), &reason, min, max);
    // Without a caller's range, a value that is no number gets a plain reason; all other refusals
    // use the one JsonInt32 gave.
    if (!i)
        FailValue(!isNumber() && FullRange(min, max) ? "must be a whole number" : reason);
    return *i;
}

float DataValue::Float(float min, float max) const {
    std::string reason;
    const std::optional<float> f = engine::JsonFloat(Node(node_), &reason, min, max);
    if (!f)
        FailValue(!isNumber() && min == std::numeric_limits<float>::lowest() &&
                          max == std::numeric_limits<float>::max()
                      ? "must be a number"
                      : reason);
    return *f;
}

double DataValue::Number(double min, double max, std::string_view what) const {
    const Json& j = Node(node_);
    // The type test must come first, as get<double> throws the library's own exception on a text.
    // Both bounds are allowed values.
    if (!j.is_number() || !(j.get<double>() >= min && j.get<double>() <= max))
        FailValue(fmt::format("{} must be a number from {} to {}", what, min, max));
    return j.get<double>();
}

bool DataValue::Bool() const {
    if (!isBool())
        FailValue("must be true or false");
    return Node(node_).get<bool>();
}

std::string DataValue::String() const {
    if (!isString())
        FailValue("must be a text");
    return Node(node_).get<std::string>();
}

DataValue DataValue::Object() const {
    if (!isObject())
        FailValue("must be an object");
    return *this;
}

DataValue DataValue::Array() const {
    if (!isArray())
        FailValue("must be a list");
    return *this;
}

// The fallback covers only an absent key, or a value that is not an object, and is not checked
// against the range. A member that is present but null or of the wrong type is still refused.
std::int32_t DataValue::Int(std::string_view key, std::int32_t fallback, std::int32_t min,
                            std::int32_t max) const {
    std::optional<DataValue> v = find(key);
    return v ? v->Int(min, max) : fallback;
}

float DataValue::Float(std::string_view key, float fallback) const {
    std::optional<DataValue> v = find(key);
    return v ? v->Float() : fallback;
}

bool DataValue::Bool(std::string_view key, bool fallback) const {
    std::optional<DataValue> v = find(key);
    return v ? v->Bool() : fallback;
}

std::string DataValue::String(std::string_view key, const std::string& fallback) const {
    std::optional<DataValue> v = find(key);
    return v ? v->String() : fallback;
}

void DataValue::Fail(std::string_view reason) const {
    throw DataRefusal{path_.empty() ? fmt::format("{}: {}", *file_, reason)
                                    : fmt::format("{}: {}: {}", *file_, path_, reason)};
}

void DataValue::FailValue(std::string_view reason) const {
    throw DataRefusal{fmt::format("{}: {} = {}, {}", *file_, path_, Shown(), reason)};
}

std::string DataValue::Shown() const {
    // An indent of -1 keeps the value on one line. With `replace`, bad UTF-8 becomes a substitute
    // character; the default handler would throw an exception that Read does not catch.
    return DataReader::Cut(Node(node_).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// "x" under "fieldSize" gives "fieldSize.x", and under the top value just "x". Only the new name
// is cut, not the path before it.
std::string DataValue::Join(std::string_view key) const {
    const std::string name = DataReader::Cut(key);
    return path_.empty() ? name : fmt::format("{}.{}", path_, name);
}

}  // namespace game
