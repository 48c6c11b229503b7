#pragma once
// A fast read-only JSON reader for large stored records (a saved well is some 140 KB and is read
// on a level's first frame). It checks the whole text in one pass, as strictly as the JSON
// library does (RFC 8259: no comments, no trailing commas, no NaN, valid UTF-8, surrogates in
// pairs), and lays the values out on a flat tape whose strings and numbers still point into the
// text; a number is converted only when it is read, and then exactly (a float reads back to the
// 32-bit value it was written from). Members keep their order; when a name repeats, the first
// one counts.
//
// The text must outlive the tape and every JsonTape::Value taken from it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonTape {
  public:
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

  private:
    struct Node {
        Type type;
        bool truth = false;                   // bools
        bool escaped = false;                 // strings holding a backslash
        std::uint32_t start = 0, length = 0;  // the token in the text (strings: inside quotes)
        std::uint32_t count = 0;              // elements or members
        std::uint32_t end = 0;                // the tape index after this value's subtree
    };

  public:
    // One value on the tape: cheap to copy, valid while the tape and the text live.
    class Value {
      public:
        Type type() const { return node().type; }
        bool isObject() const { return type() == Type::Object; }
        bool isArray() const { return type() == Type::Array; }
        bool isString() const { return type() == Type::String; }
        bool isNumber() const { return type() == Type::Number; }
        bool isBool() const { return type() == Type::Bool; }
        // "null", "bool", "number", "string", "array" or "object".
        const char* typeName() const;

        // The value of a bool; false for anything else.
        bool boolean() const;
        // A number as the nearest float; nothing when it is not a number or beyond the float
        // range.
        std::optional<float> asFloat() const;
        // A number that is a whole number within the range of a 64-bit integer (3 and 3.0
        // are; 3.5 is not); nothing otherwise.
        std::optional<std::int64_t> asInteger() const;
        // A string with its escapes resolved; empty for anything else.
        std::string string() const;
        // True when the value is the string `s`.
        bool equals(std::string_view s) const;

        // Arrays and objects: the number of elements or members.
        std::size_t size() const { return node().count; }
        // The element `i` of an array.
        Value at(std::size_t i) const;
        // The member named `key` of an object, or nothing. With `cursor`, the search starts
        // at the member after the one it last found and wraps around, so reading members in
        // their stored order costs one comparison each.
        std::optional<Value> find(std::string_view key, std::uint32_t* cursor = nullptr) const;

        // Visits the elements of an array (the member values of an object) in order.
        template <typename F>
        void forEach(F f) const {
            std::uint32_t i = index_ + 1;
            const bool object = isObject();
            for (std::uint32_t n = 0; n < node().count; ++n) {
                if (object)
                    ++i;  // the member's name
                f(Value(*tape_, i));
                i = tape_->nodes_[i].end;
            }
        }

      private:
        friend class JsonTape;
        Value(const JsonTape& tape, std::uint32_t index) : tape_(&tape), index_(index) {}
        const Node& node() const { return tape_->nodes_[index_]; }
        std::string_view raw() const { return tape_->text_.substr(node().start, node().length); }

        const JsonTape* tape_;
        std::uint32_t index_;
    };

    // Reads `text`. On malformed input, or nesting deeper than `maxDepth`, returns false and
    // says why and where in `error`.
    bool Parse(std::string_view text, std::string* error = nullptr, int maxDepth = 64);

    // The top value; only after a successful Parse.
    Value root() const { return Value(*this, 0); }

  private:
    class Parser;

    std::string_view text_;
    std::vector<Node> nodes_;
};

}  // namespace engine
