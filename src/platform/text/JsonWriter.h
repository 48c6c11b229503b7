#pragma once
// Writes compact JSON straight into a string, without building a document first: for stored
// records that are written often (a saved game is written on every frame a system key is held).
// The text is exactly what DumpJson makes of the same values: no spaces or line breaks, floats
// in the shortest digits that read back to the same 32-bit value ("3.0", "0.1"), NaN and
// infinities as null, strings escaped and invalid UTF-8 replaced the same way.
//
// Commas are placed by the writer; the caller only opens and closes containers in a valid
// order and gives each object member a key before its value. A saved well is some 40 000 of
// these steps, so they are inline and write into the string's spare room through a pointer;
// the string holds exactly the text once Finish (or the destructor) has run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JsonWriter {
  public:
    // Appends to `out`, which it does not clear. Until Finish, `out` holds spare room at its
    // end: read it only after Finish.
    explicit JsonWriter(std::string& out);
    ~JsonWriter() { Finish(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Trims `out` to the text written.
    void Finish();

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The name of the next object member.
    void Key(std::string_view key) {
        if (!Plain(key)) {
            EscapedKey(key);
            return;
        }
        char* p = Room(key.size() + 4);
        if (needComma_)
            *p++ = ',';
        *p++ = '"';
        std::memcpy(p, key.data(), key.size());
        p += key.size();
        *p++ = '"';
        *p++ = ':';
        used_ = static_cast<std::size_t>(p - out_.data());
        // The member's value follows the colon without a comma.
        needComma_ = false;
    }

    void Float(float value);
    void Int(std::int64_t value);
    void Bool(bool value) { Append(value ? std::string_view("true") : std::string_view("false")); }
    void String(std::string_view value);

    // A whole member of the open object: its key, then its value, written as its type is
    // (bool, floating point, integer or text).
    template <typename T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        if constexpr (std::is_same_v<T, bool>)
            Bool(value);
        else if constexpr (std::is_floating_point_v<T>)
            Float(static_cast<float>(value));
        else if constexpr (std::is_integral_v<T>)
            Int(static_cast<std::int64_t>(value));
        else
            String(value);
    }

  private:
    // Where `n` more characters may be written (at least `n` of room).
    char* Room(std::size_t n) {
        if (out_.size() - used_ < n)
            Expand(n);
        return out_.data() + used_;
    }
    void Expand(std::size_t n);
    // A whole value, with the comma before it.
    void Append(std::string_view text) {
        char* p = Room(text.size() + 1);
        if (needComma_)
            *p++ = ',';
        std::memcpy(p, text.data(), text.size());
        used_ = static_cast<std::size_t>(p + text.size() - out_.data());
        needComma_ = true;
    }
    void Open(char bracket) {
        char* p = Room(2);
        if (needComma_)
            *p++ = ',';
        *p++ = bracket;
        used_ = static_cast<std::size_t>(p - out_.data());
        needComma_ = false;
    }
    void Close(char bracket) {
        *Room(1) = bracket;
        ++used_;
        needComma_ = true;
    }
    // Printable ASCII without quote or backslash: written as it is.
    static bool Plain(std::string_view text) {
        for (char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\')
                return false;
        }
        return true;
    }
    void EscapedKey(std::string_view key);

    // The text of recently written floats by bit pattern: a saved well repeats the same few
    // coordinates and rotations hundreds of times, and the shortest-digits search is the
    // costly part of writing a number.
    struct FloatText {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: empty slot
        char text[15];
    };
    static constexpr int kFloatCacheBits = 8;
    FloatText floatCache_[1 << kFloatCacheBits];

    std::string& out_;
    // Characters of `out_` that hold text; the rest is room.
    std::size_t used_;
    // A value was written in the open container, so the next one needs a comma.
    bool needComma_ = false;
};

}  // namespace engine
