#pragma once
// A read-only JSON document for large stored records (a saved well is some 140 KB and is read on
// a level's first frame). The text is checked by a maintained streaming parser as strictly as
// RFC 8259 asks (no comments, no trailing commas, no NaN, valid UTF-8, surrogates in pairs, one
// value and nothing after it) and laid out on a flat tape; a number keeps its digits and is
// converted only when it is read, and then exactly (a float reads back to the 32-bit value it
// was written from). Members keep their order; when a name repeats, the first one counts.
//
// The parser's header stays in ParsedJson.cpp: its users compile without it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ParsedJson {
  public:
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

  private:
    struct Node {
        Type type;
        bool truth = false;                   // bools
        std::uint32_t start = 0, length = 0;  // strings (unescaped) and numbers: in chars_
        std::uint32_t count = 0;              // elements or members
        std::uint32_t end = 0;                // the tape index after this value's subtree
    };

  public:
    // One value of the document: cheap to copy, valid while the document lives.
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
        // A string's text; empty for anything else.
        std::string string() const { return std::string(view()); }
        // True when the value is the string `s`.
        bool equals(std::string_view s) const { return isString() && view() == s; }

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
                f(Value(*doc_, i));
                i = doc_->nodes_[i].end;
            }
        }

      private:
        friend class ParsedJson;
        Value(const ParsedJson& doc, std::uint32_t index) : doc_(&doc), index_(index) {}
        const Node& node() const { return doc_->nodes_[index_]; }
        // The text of a string or the digits of a number.
        std::string_view view() const {
            return std::string_view(doc_->chars_).substr(node().start, node().length);
        }

        const ParsedJson* doc_;
        std::uint32_t index_;
    };

    // Reads `text`. On malformed input, or nesting deeper than `maxDepth`, returns false and
    // says why and where in `error`.
    bool Parse(std::string_view text, std::string* error = nullptr, int maxDepth = 64);

    // The top value; only after a successful Parse.
    Value root() const { return Value(*this, 0); }

    // Lays a parser's events out on the tape (ParsedJson.cpp).
    class Builder;

  private:
    std::vector<Node> nodes_;
    // The strings, member names and number digits of the document, one after another.
    std::string chars_;
};

}  // namespace engine
