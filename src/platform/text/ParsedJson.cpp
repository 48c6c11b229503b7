#include "platform/text/ParsedJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include <fast_float/fast_float.h>

#include <nlohmann/json.hpp>

namespace engine {

// Lays the parser's events out on the tape. Each handler returns false to stop the parse, with
// the reason in why_.
class ParsedJson::Builder {
  public:
    Builder(ParsedJson& doc, int maxDepth) : doc_(doc), maxDepth_(maxDepth) {}

    const char* why() const { return why_; }

    bool Null() { return Leaf(Type::Null); }
    bool Bool(bool b) {
        if (!Leaf(Type::Bool))
            return false;
        doc_.nodes_.back().truth = b;
        return true;
    }
    bool Number(std::string_view digits) { return Text(Type::Number, digits); }
    bool String(std::string_view text) { return Text(Type::String, text); }
    // A member name: a string node before the member's value.
    bool Key(std::string_view text) {
        if (!String(text))
            return false;
        --open_.back().count;  // the name is not a member of its own
        return true;
    }
    bool Open(Type type) {
        if (static_cast<int>(open_.size()) >= maxDepth_)
            return Stop("nested too deeply");
        if (!Leaf(type))
            return false;
        open_.push_back({static_cast<std::uint32_t>(doc_.nodes_.size() - 1), 0});
        return true;
    }
    bool Close() {
        const OpenContainer c = open_.back();
        open_.pop_back();
        Node& node = doc_.nodes_[c.index];
        node.count = c.count;
        node.end = static_cast<std::uint32_t>(doc_.nodes_.size());
        return true;
    }

  private:
    struct OpenContainer {
        std::uint32_t index;
        std::uint32_t count;
    };

    bool Stop(const char* why) {
        why_ = why;
        return false;
    }
    bool Leaf(Type type) {
        if (!open_.empty())
            ++open_.back().count;
        Node node;
        node.type = type;
        node.end = static_cast<std::uint32_t>(doc_.nodes_.size() + 1);
        doc_.nodes_.push_back(node);
        return true;
    }
    bool Text(Type type, std::string_view text) {
        if (!Leaf(type))
            return false;
        Node& node = doc_.nodes_.back();
        node.start = static_cast<std::uint32_t>(doc_.chars_.size());
        node.length = static_cast<std::uint32_t>(text.size());
        doc_.chars_.append(text);
        return true;
    }

    ParsedJson& doc_;
    int maxDepth_;
    std::vector<OpenContainer> open_;
    const char* why_ = nullptr;
};

namespace {

// The JSON library's streaming events. Floats come with the digits they were written with;
// integers as their values, written back as digits so that every number reads the same way.
struct Events {
    ParsedJson::Builder& b;
    std::size_t errorAt = 0;
    std::string error;

    template <typename Integer>
    bool Digits(Integer value) {
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        (void)ec;  // 24 characters hold every 64-bit integer
        return b.Number(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    bool null() { return b.Null(); }
    bool boolean(bool v) { return b.Bool(v); }
    bool number_integer(std::int64_t v) { return Digits(v); }
    bool number_unsigned(std::uint64_t v) { return Digits(v); }
    bool number_float(double, const std::string& digits) { return b.Number(digits); }
    bool string(std::string& s) { return b.String(s); }
    bool binary(nlohmann::json::binary_t&) { return false; }  // JSON text has none
    bool start_object(std::size_t) { return b.Open(ParsedJson::Type::Object); }
    bool key(std::string& s) { return b.Key(s); }
    bool end_object() { return b.Close(); }
    bool start_array(std::size_t) { return b.Open(ParsedJson::Type::Array); }
    bool end_array() { return b.Close(); }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::json::exception& e) {
        errorAt = at;
        error = e.what();
        return false;
    }
};

}  // namespace

bool ParsedJson::Parse(std::string_view text, std::string* error, int maxDepth) {
    nodes_.clear();
    chars_.clear();
    auto fail = [&](std::string_view why, std::size_t at) {
        if (error)
            *error = fmt::format("{} at byte {}", why, at);
        nodes_.clear();
        chars_.clear();
        return false;
    };
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return fail("the text is too long", 0);
    // A NUL byte is no JSON anywhere (in a string it must be escaped).
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return fail("a NUL byte", nul);
    // Some 45 values per kilobyte of a saved well.
    nodes_.reserve(text.size() / 20 + 8);
    Builder builder(*this, maxDepth);
    chars_.reserve(text.size() / 2);
    Events events{builder};
    // The library's parser keeps its own stack of open containers (it does not recurse), and
    // the builder stops it past maxDepth.
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &events,
                                                  nlohmann::json::input_format_t::json, true);
    if (!parsed)
        return fail(
            builder.why() ? std::string_view(builder.why()) : std::string_view(events.error),
            events.errorAt);
    if (nodes_.empty())
        return fail("no value", 0);
    return true;
}

const char* ParsedJson::Value::typeName() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "bool";
        case Type::Number:
            return "number";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    return "value";
}

bool ParsedJson::Value::boolean() const {
    return type() == Type::Bool && node().truth;
}

std::optional<float> ParsedJson::Value::asFloat() const {
    if (!isNumber())
        return std::nullopt;
    const std::string_view digits = view();
    float f = 0.0f;
    const auto [end, ec] = fast_float::from_chars(digits.data(), digits.data() + digits.size(), f);
    (void)end;
    // Too small for a float is a float all the same (zero or a denormal); too large is not.
    if (ec != std::errc() || std::isinf(f))
        return std::nullopt;
    return f;
}

std::optional<std::int64_t> ParsedJson::Value::asInteger() const {
    if (!isNumber())
        return std::nullopt;
    const std::string_view digits = view();
    if (digits.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t i = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        (void)end;
        if (ec == std::errc())
            return i;
        return std::nullopt;
    }
    // A whole number written with a fraction or an exponent (3.0, 1e3).
    double d = 0.0;
    const auto [end, ec] = fast_float::from_chars(digits.data(), digits.data() + digits.size(), d);
    (void)end;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (ec != std::errc() || !(d >= -kLimit && d < kLimit) || d != std::trunc(d))
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

ParsedJson::Value ParsedJson::Value::at(std::size_t i) const {
    std::uint32_t index = index_ + 1;
    for (std::size_t n = 0; n < i; ++n)
        index = doc_->nodes_[index].end;
    return Value(*doc_, index);
}

std::optional<ParsedJson::Value> ParsedJson::Value::find(std::string_view key,
                                                         std::uint32_t* cursor) const {
    if (!isObject() || node().count == 0)
        return std::nullopt;
    const std::uint32_t count = node().count;
    const std::uint32_t first = cursor ? *cursor % count : 0;
    // The name of member `first`.
    std::uint32_t i = index_ + 1;
    for (std::uint32_t n = 0; n < first; ++n)
        i = doc_->nodes_[i + 1].end;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint32_t member = (first + n) % count;
        if (member == 0)
            i = index_ + 1;
        if (Value(*doc_, i).equals(key)) {
            if (cursor)
                *cursor = member + 1;
            return Value(*doc_, i + 1);
        }
        i = doc_->nodes_[i + 1].end;
    }
    return std::nullopt;
}

}  // namespace engine
