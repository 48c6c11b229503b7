#include "platform/text/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/Json.h"

namespace engine {

JsonWriter::JsonWriter(std::string& out) : out_(out), used_(out.size()) {
    // All the room the string already has, and some: most records fit without growing.
    out_.resize(std::max<std::size_t>(out_.capacity(), used_ + 256));
}

void JsonWriter::Finish() {
    out_.resize(used_);
}

void JsonWriter::Expand(std::size_t n) {
    out_.resize(std::max(out_.size() * 2, used_ + n));
}

void JsonWriter::EscapedKey(std::string_view key) {
    // Escapes and the replacement of invalid UTF-8 are the library's own.
    Append(DumpJson(Json(std::string(key))));
    char* p = Room(1);
    *p = ':';
    ++used_;
    needComma_ = false;
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        Append("null");
        return;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    FloatText& slot = floatCache_[(bits * 2654435761u) >> (32 - kFloatCacheBits)];
    if (slot.length == 0 || slot.bits != bits) {
        // The JSON library's own shortest-digits conversion, so the text matches DumpJson.
        char buffer[64];
        char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
        const auto length = static_cast<std::size_t>(end - buffer);
        if (length > sizeof slot.text) {
            Append(std::string_view(buffer, length));
            return;
        }
        slot.bits = bits;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.text, buffer, length);
    }
    Append(std::string_view(slot.text, slot.length));
}

void JsonWriter::Int(std::int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 24 characters hold every 64-bit integer
    Append(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonWriter::String(std::string_view value) {
    if (!Plain(value)) {
        Append(DumpJson(Json(std::string(value))));
        return;
    }
    char* p = Room(value.size() + 3);
    if (needComma_)
        *p++ = ',';
    *p++ = '"';
    std::memcpy(p, value.data(), value.size());
    p += value.size();
    *p++ = '"';
    used_ = static_cast<std::size_t>(p - out_.data());
    needComma_ = true;
}

}  // namespace engine
