/*
 * Turns a recorded run into text with one JSON object per line, and reads such text back into a
 * ReplayFile. The line writers keep no state, so the caller must write the header first, keep
 * frame numbers in order and put the end line last, or Parse refuses the result. Parse walks the
 * text once and picks a reader by the fields a line holds. The readers share one convention: they
 * return false or nothing and leave the reason in `why`, to which Parse adds the line number and
 * Load the path. Fields a reader does not know are refused, so a field added to a writer must be
 * added to its reader too.
 */
#include "platform/device/ReplayFile.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>

#include "platform/storage/ReadableFile.h"
#include "platform/text/JsonNumbers.h"

namespace engine {
namespace {

// Lines are read with double numbers (a frame's real time is a double), members in order.
using Line = nlohmann::ordered_json;

// HeaderLine writes this and ReadHeader compares it before anything else, so changing it makes
// existing recordings unreadable.
constexpr const char* kTag = "cubewell";

// The position is the numeric value of ReplayHeader::Mode: ReplayModeName indexes with the mode
// and ReadHeader casts the index back. The order must therefore follow the enum.
constexpr std::array<const char*, 3> kModeNames = {"headless", "offscreen", "window"};

// One pairing of a type and its written name, used in both directions: by EventTypeName when
// writing and by ReadEvent when reading.
struct EventName {
    InputEvent::Type type;
    const char* name;
};
// The count must match the entries exactly. A larger one would leave entries with a null name,
// which ReadEvent would then compare with a string. Names must also stay distinct, and renaming
// one makes older recordings that hold it unreadable.
constexpr std::array<EventName, 15> kEventNames = {{
    {InputEvent::Type::Down, "down"},
    {InputEvent::Type::Move, "move"},
    {InputEvent::Type::Up, "up"},
    {InputEvent::Type::KeyDown, "keydown"},
    {InputEvent::Type::KeyUp, "keyup"},
    {InputEvent::Type::Pause, "pause"},
    {InputEvent::Type::Resume, "resume"},
    {InputEvent::Type::Quit, "quit"},
    {InputEvent::Type::Resize, "resize"},
    // Format 2.
    {InputEvent::Type::PadDown, "paddown"},
    {InputEvent::Type::PadUp, "padup"},
    {InputEvent::Type::PadAxis, "padaxis"},
    {InputEvent::Type::PadConnected, "padconnect"},
    {InputEvent::Type::PadDisconnected, "paddisconnect"},
    // Format 3.
    {InputEvent::Type::Wheel, "wheel"},
}};

const char* EventTypeName(InputEvent::Type type) {
    for (const EventName& n : kEventNames)
        if (n.type == type)
            return n.name;
    // Reached only by a type absent from kEventNames. ReadEvent knows no "?" event, so a line
    // holding one would be refused on reading.
    return "?";
}

// A number as the shortest text that reads back to the same value ("-0" would read as the
// integer 0, so a negative zero keeps its point). The clock and the devices give finite
// numbers; anything else would not be JSON, so it is written as 0.
template <typename T>
std::string Num(T v) {
    if (!std::isfinite(v))
        return "0";
    if (v == 0 && std::signbit(v))
        return "-0.0";
    // Formatted in the type of `v` itself: the float 0.1f gives "0.1", where widening it to double
    // first would give 0.10000000149011612.
    return fmt::format("{}", v);
}

// Appends one event object with no separator; FrameLine places the commas. The doubled braces are
// fmt's escape for a single one. Names go in between quotes without escaping, so they must hold no
// quote, backslash or control character.
void AppendEvent(std::string& out, const InputEvent& e) {
    const char* name = EventTypeName(e.type);
    // Every type is listed and there is no default: a new type does not build until it is
    // written here (and read in ReadEvent).
    switch (e.type) {
        // For example, finger 0 lifted at (12.5, 40.5) gives {"e":"up","id":0,"x":12.5,"y":40.5}.
        case InputEvent::Type::Down:
        case InputEvent::Type::Move:
        case InputEvent::Type::Up:
            out += fmt::format(R"({{"e":"{}","id":{},"x":{},"y":{}}})", name, e.finger,
                               Num(e.position.x), Num(e.position.y));
            return;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            out += fmt::format(R"({{"e":"{}","key":"{}"}})", name, KeyName(e.key));
            return;
        case InputEvent::Type::Pause:
        case InputEvent::Type::Resume:
        case InputEvent::Type::Quit:
            out += fmt::format(R"({{"e":"{}"}})", name);
            return;
        case InputEvent::Type::Resize:
            out += fmt::format(R"({{"e":"{}","w":{},"h":{}}})", name, e.width, e.height);
            return;
        case InputEvent::Type::PadDown:
        case InputEvent::Type::PadUp:
            out += fmt::format(R"({{"e":"{}","pad":{},"btn":"{}"}})", name, e.pad,
                               PadButtonName(e.button));
            return;
        case InputEvent::Type::PadAxis:
            out += fmt::format(R"({{"e":"{}","pad":{},"axis":"{}","v":{}}})", name, e.pad,
                               PadAxisName(e.axis), Num(e.value));
            return;
        case InputEvent::Type::PadConnected:
        case InputEvent::Type::PadDisconnected:
            out += fmt::format(R"({{"e":"{}","pad":{}}})", name, e.pad);
            return;
        case InputEvent::Type::Wheel:
            out += fmt::format(R"({{"e":"{}","x":{},"y":{},"v":{}}})", name, Num(e.position.x),
                               Num(e.position.y), Num(e.value));
            return;
    }
}

// A JSON string of `text`; false when it is not valid UTF-8 (JSON cannot hold it).
bool QuoteUtf8(std::string_view text, std::string& out) {
    // Building the JSON string checks nothing; it is dump() that throws on bytes that are not
    // UTF-8. The assignment is then never reached, so `out` keeps its earlier content.
    try {
        out = Line(std::string(text)).dump();
        return true;
    } catch (const Line::exception&) {
        return false;
    }
}

// Two lowercase digits per byte, high half first: the byte 195 (0xC3) becomes "c3".
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned: with a signed char, a byte of 128 or more would shift to a
    // negative index into kDigits.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The inverse of Hex, accepting just what it writes: an even number of digits, lowercase only.
// "c3" gives 12 * 16 + 3 = 195, and empty text gives an empty string. On a bad digit `out` is left
// with the bytes decoded so far, so callers must not use it after false.
bool FromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0)
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Text into `object[name]`, or as hex into `object[name + "Hex"]` when it is not UTF-8, so a
// stored value comes back byte for byte.
void PutText(Json& object, const std::string& name, const std::string& text) {
    // Only a test of the encoding: the quoted form is thrown away, because the object stores the
    // raw text and escapes it when it is dumped.
    std::string quoted;
    if (QuoteUtf8(text, quoted))
        object[name] = text;
    else
        object[name + "Hex"] = Hex(text);
}

// Unlike PutText, this gives up exactness for a result that is valid JSON in one string: bytes
// that are not UTF-8 become the replacement character U+FFFD. The -1 keeps the dump on one line
// and the `false` leaves non-ASCII letters unescaped.
std::string Quoted(std::string_view text) {
    std::string quoted;
    if (!QuoteUtf8(text, quoted))
        quoted = Line(std::string(text)).dump(-1, ' ', false, Line::error_handler_t::replace);
    return quoted;
}

// --- reading ---

bool OnlyKeys(const Line& object, std::initializer_list<std::string_view> keys, std::string& why,
              std::string_view what) {
    // Looks only for fields that do not belong. A missing field passes here, so callers check the
    // required ones themselves.
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view k : keys)
            known = known || key == k;
        if (!known) {
            why = fmt::format("unexpected field \"{}\" in {}", key, what);
            return false;
        }
    }
    return true;
}

// A whole number from 0 to kMaxFrame. Starting at -1 lets a wrong type, a fraction such as 2.5 and
// a number out of range all end in the same refusal below. Zero is allowed for the end line; Parse
// refuses it for the other lines.
std::optional<long> FrameNumber(const Line& value, std::string& why, const char* field) {
    std::int64_t n = -1;
    // An unsigned value over the limit still enters the second branch, since is_number_integer is
    // true for it as well. There it stays over the limit or, from 2^63 up, turns negative, and the
    // range check refuses both.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= std::uint64_t(ReplayFile::kMaxFrame))
        n = static_cast<std::int64_t>(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        n = value.get<std::int64_t>();
    if (n < 0 || n > ReplayFile::kMaxFrame) {
        why = fmt::format("\"{}\" must be a frame number from 0 to {}, the most a run records",
                          field, ReplayFile::kMaxFrame);
        return std::nullopt;
    }
    return static_cast<long>(n);
}

// Leaves `out` untouched on failure, and puts the field's name in front of the reason JsonFloat
// gives.
bool ReadFloat(const Line& value, float min, float max, float& out, std::string& why,
               std::string_view field) {
    std::string reason;
    std::optional<float> v = JsonFloat(value, &reason, min, max);
    if (!v) {
        why = fmt::format("\"{}\" {}", field, reason);
        return false;
    }
    out = *v;
    return true;
}

// The whole-number twin of ReadFloat, with the same contract: `out` changes only on success.
bool ReadInt(const Line& value, std::int32_t min, std::int32_t max, std::int32_t& out,
             std::string& why, std::string_view field) {
    std::string reason;
    std::optional<std::int32_t> v = JsonInt32(value, &reason, min, max);
    if (!v) {
        why = fmt::format("\"{}\" {}", field, reason);
        return false;
    }
    out = *v;
    return true;
}

// Finds the type by name, then checks in a fixed order: missing fields, fields that do not belong,
// and last the values. On false `e` may be partly filled and must be dropped, as ReadFrame does.
bool ReadEvent(const Line& j, InputEvent& e, std::string& why) {
    if (!j.is_object() || !j.contains("e") || !j["e"].is_string()) {
        why = "an event must be an object with its name in \"e\"";
        return false;
    }
    const std::string& name = j["e"].get_ref<const std::string&>();
    bool known = false;
    for (const EventName& n : kEventNames) {
        if (name == n.name) {
            e.type = n.type;
            known = true;
        }
    }
    if (!known) {
        // The name comes from the file and may be nearly as long as a whole line, so the message
        // shows at most its first 40 bytes.
        why = fmt::format("unknown event \"{}\"", name.substr(0, 40));
        return false;
    }
    const std::string what = fmt::format("the \"{}\" event", name);
    // Gives a pointer into `j`, or null with `why` set. The contains() test has to come first,
    // because [] on a constant JSON object requires the key to exist.
    auto need = [&](const char* field) -> const Line* {
        if (!j.contains(field)) {
            why = fmt::format("{} needs \"{}\"", what, field);
            return nullptr;
        }
        return &j[field];
    };
    constexpr float kFar = 1e9f;  // pixels; any screen is far smaller
    switch (e.type) {
        case InputEvent::Type::Down:
        case InputEvent::Type::Move:
        case InputEvent::Type::Up: {
            // Each field is looked up only if the one before it was found, so `why` names the
            // first missing one: an "up" event with only "id" is told that it needs "x". A
            // non-null last pointer also proves the earlier ones, which is why only `y` is tested
            // below.
            const Line *id = need("id"), *x = id ? need("x") : nullptr,
                       *y = x ? need("y") : nullptr;
            return y && OnlyKeys(j, {"e", "id", "x", "y"}, why, what) &&
                   ReadInt(*id, 0, std::numeric_limits<std::int32_t>::max(), e.finger, why, "id") &&
                   ReadFloat(*x, -kFar, kFar, e.position.x, why, "x") &&
                   ReadFloat(*y, -kFar, kFar, e.position.y, why, "y");
        }
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: {
            const Line* key = need("key");
            if (!key || !OnlyKeys(j, {"e", "key"}, why, what))
                return false;
            // The type test guards get_ref, which throws when the value is not a string.
            if (!key->is_string() || !KeyFromName(key->get_ref<const std::string&>(), e.key)) {
                why = fmt::format("{} names no key this game knows", what);
                return false;
            }
            return true;
        }
        case InputEvent::Type::Pause:
        case InputEvent::Type::Resume:
        case InputEvent::Type::Quit:
            return OnlyKeys(j, {"e"}, why, what);
        case InputEvent::Type::Resize: {
            const Line *w = need("w"), *h = w ? need("h") : nullptr;
            // A size of zero is refused, so a replayed resize has at least one pixel each way, as
            // the header's screen does.
            return h && OnlyKeys(j, {"e", "w", "h"}, why, what) &&
                   ReadInt(*w, 1, 65535, e.width, why, "w") &&
                   ReadInt(*h, 1, 65535, e.height, why, "h");
        }
        case InputEvent::Type::PadDown:
        case InputEvent::Type::PadUp: {
            // PadButtonFromName fills `e.button`, so the comparison with kFirstAxisButton has to
            // stay after it in the condition. That comparison also relies on the axis buttons
            // coming last in the enum.
            const Line *pad = need("pad"), *btn = pad ? need("btn") : nullptr;
            if (!btn || !OnlyKeys(j, {"e", "pad", "btn"}, why, what) ||
                !ReadInt(*pad, 0, std::numeric_limits<std::int32_t>::max(), e.pad, why, "pad"))
                return false;
            // The buttons read off the axes never arrive as events.
            if (!btn->is_string() ||
                !PadButtonFromName(btn->get_ref<const std::string&>(), e.button) ||
                e.button >= kFirstAxisButton) {
                why = fmt::format("{} names no controller button this game knows", what);
                return false;
            }
            return true;
        }
        case InputEvent::Type::PadAxis: {
            const Line *pad = need("pad"), *axis = pad ? need("axis") : nullptr,
                       *v = axis ? need("v") : nullptr;
            if (!v || !OnlyKeys(j, {"e", "pad", "axis", "v"}, why, what) ||
                !ReadInt(*pad, 0, std::numeric_limits<std::int32_t>::max(), e.pad, why, "pad"))
                return false;
            if (!axis->is_string() ||
                !PadAxisFromName(axis->get_ref<const std::string&>(), e.axis)) {
                why = fmt::format("{} names no controller axis this game knows", what);
                return false;
            }
            // The device layer gives every axis within -1..1 (triggers keep to 0..1 there).
            return ReadFloat(*v, -1.0f, 1.0f, e.value, why, "v");
        }
        case InputEvent::Type::PadConnected:
        case InputEvent::Type::PadDisconnected: {
            const Line* pad = need("pad");
            return pad && OnlyKeys(j, {"e", "pad"}, why, what) &&
                   ReadInt(*pad, 0, std::numeric_limits<std::int32_t>::max(), e.pad, why, "pad");
        }
        case InputEvent::Type::Wheel: {
            const Line *x = need("x"), *y = x ? need("y") : nullptr, *v = y ? need("v") : nullptr;
            return v && OnlyKeys(j, {"e", "x", "y", "v"}, why, what) &&
                   ReadFloat(*x, -kFar, kFar, e.position.x, why, "x") &&
                   ReadFloat(*y, -kFar, kFar, e.position.y, why, "y") &&
                   ReadFloat(*v, -100.0f, 100.0f, e.value, why, "v");
        }
    }
    // Each case above returns, so this answers only a type value that has no case.
    return false;
}

// Reads back what PutText wrote, whichever of the two forms it chose. If both are present the
// plain one wins here; ReadPref refuses such a pair itself.
bool ReadText(const Line& object, const std::string& name, std::string& out, std::string& why) {
    if (object.contains(name)) {
        if (!object[name].is_string()) {
            why = fmt::format("\"{}\" must be text", name);
            return false;
        }
        out = object[name].get<std::string>();
        return true;
    }
    const std::string hex = name + "Hex";
    if (object.contains(hex)) {
        if (!object[hex].is_string() || !FromHex(object[hex].get_ref<const std::string&>(), out)) {
            why = fmt::format("\"{}\" must be text of hex digits, two per byte", hex);
            return false;
        }
        return true;
    }
    why = fmt::format("needs \"{}\"", name);
    return false;
}

// One stored preference: a key and a single value, whose field name tells the type. The key is
// read before the fields are counted so that the message about the count can name it.
bool ReadPref(const Line& j, PrefEntry& entry, std::string& why) {
    if (!j.is_object()) {
        why = "a preference must be an object";
        return false;
    }
    if (!OnlyKeys(j, {"key", "keyHex", "int", "float", "string", "stringHex"}, why,
                  "a preference") ||
        !ReadText(j, "key", entry.key, why))
        return false;
    // Exactly one value field is allowed. {"key":"a","int":1,"float":2} counts 2 and {"key":"a"}
    // counts 0, and both are refused.
    const int kinds = int(j.contains("int")) + int(j.contains("float")) +
                      int(j.contains("string")) + int(j.contains("stringHex"));
    if (kinds != 1 || (j.contains("key") && j.contains("keyHex"))) {
        why = fmt::format("preference \"{}\" must have one key and one value", entry.key);
        return false;
    }
    if (j.contains("int")) {
        std::int32_t v = 0;
        if (!ReadInt(j["int"], std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), v, why, "int"))
            return false;
        entry.value = v;
    } else if (j.contains("float")) {
        const Line& f = j["float"];
        float v = 0.0f;
        // JSON has no numbers for infinity or NaN, so HeaderLine writes them as these words. A NaN
        // comes back as the standard quiet NaN, whatever its original bits were.
        if (f.is_string()) {
            const std::string& s = f.get_ref<const std::string&>();
            if (s == "inf")
                v = std::numeric_limits<float>::infinity();
            else if (s == "-inf")
                v = -std::numeric_limits<float>::infinity();
            else if (s == "nan")
                v = std::numeric_limits<float>::quiet_NaN();
            else {
                why = "\"float\" must be a number, \"inf\", \"-inf\" or \"nan\"";
                return false;
            }
        } else if (!ReadFloat(f, std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::max(), v, why, "float")) {
            return false;
        }
        entry.value = v;
    } else {
        // With the count at one and "int" and "float" ruled out, the value must be "string" or
        // "stringHex", and ReadText takes either.
        std::string s;
        if (!ReadText(j, "string", s, why))
            return false;
        entry.value = std::move(s);
    }
    return true;
}

// The header; `why` says what is wrong. A newer format is refused before anything else is
// looked at, since its fields may mean what this game cannot know.
bool ReadHeader(const Line& j, ReplayHeader& h, std::string& why) {
    // A value of another type simply compares unequal, so a file of some other kind gets this
    // message and not an exception.
    if (!j.contains("replay") || j["replay"] != kTag) {
        why = "not a replay of this game (its first line does not start one)";
        return false;
    }
    std::int32_t format = 0;
    if (!j.contains("format") ||
        !ReadInt(j["format"], 1, std::numeric_limits<std::int32_t>::max(), format, why, "format"))
        return false;
    // The number is not kept after this test: older formats are read by the same rules as the
    // current one, so a change to those rules must still accept what older formats wrote.
    if (format > ReplayFile::kFormatVersion) {
        why = fmt::format(
            "recorded in replay format {}, newer than this game plays (format {} and older): "
            "play it with the game that recorded it",
            format, ReplayFile::kFormatVersion);
        return false;
    }
    if (!OnlyKeys(j,
                  {"replay", "format", "game", "seed", "screen", "dt", "mode", "options", "prefs"},
                  why, "the header"))
        return false;
    // With all of these known to be present, the lookups below can use [] without testing again.
    for (const char* field : {"game", "seed", "screen", "dt", "mode", "options", "prefs"}) {
        if (!j.contains(field)) {
            why = fmt::format("the header needs \"{}\"", field);
            return false;
        }
    }
    if (!j["game"].is_string()) {
        why = "\"game\" must be text";
        return false;
    }
    h.game = j["game"].get<std::string>();
    const Line& seed = j["seed"];
    // The range is checked in 64 bits, so 4294967296 is refused and does not wrap to seed 0 in the
    // cast below.
    if (!seed.is_number_integer() || seed.get<std::int64_t>() < 0 ||
        seed.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        why = "\"seed\" must be a whole number from 0 to 4294967295";
        return false;
    }
    h.seed = static_cast<std::uint32_t>(seed.get<std::uint64_t>());
    const Line& screen = j["screen"];
    if (!screen.is_array() || screen.size() != 2) {
        why = "\"screen\" must be [width, height]";
        return false;
    }
    // The lower limit for "dt" is the smallest normal positive float, so a zero step is refused
    // here, and so is one longer than a second. A frame's own "dt" has wider limits.
    if (!ReadInt(screen[0], 1, 65535, h.width, why, "screen") ||
        !ReadInt(screen[1], 1, 65535, h.height, why, "screen") ||
        !ReadFloat(j["dt"], std::numeric_limits<float>::min(), 1.0f, h.dt, why, "dt"))
        return false;
    bool modeKnown = false;
    for (size_t i = 0; i < kModeNames.size(); ++i) {
        if (j["mode"] == kModeNames[i]) {
            h.mode = static_cast<ReplayHeader::Mode>(i);
            modeKnown = true;
        }
    }
    if (!modeKnown) {
        why = "\"mode\" must be \"headless\", \"offscreen\" or \"window\"";
        return false;
    }
    if (!j["options"].is_object()) {
        why = "\"options\" must be an object";
        return false;
    }
    // The game's options are read with its own number type (floats, like its fields).
    std::optional<Json> options = ParseJson(j["options"].dump());
    // The dump above is valid JSON, but parsing it into the other type can still fail, so the
    // result is checked before it is moved out.
    if (!options) {
        why = "\"options\" cannot be read";
        return false;
    }
    h.options = std::move(*options);
    if (!j["prefs"].is_array()) {
        why = "\"prefs\" must be a list";
        return false;
    }
    // Drops entries already in `h`, so the list holds just what this header names, in file order
    // and with repeated keys kept.
    h.prefs.clear();
    for (const Line& p : j["prefs"]) {
        PrefEntry entry;
        if (!ReadPref(p, entry, why))
            return false;
        h.prefs.push_back(std::move(entry));
    }
    return true;
}

// Reads everything but the frame number, which Parse has already set. An absent "dt" or "t" leaves
// its field unset, which is not the same as zero, and FrameLine leaves such fields out in the same
// way.
bool ReadFrame(const Line& j, ReplayFrame& f, std::string& why) {
    if (!OnlyKeys(j, {"f", "dt", "t", "ev"}, why, "a frame"))
        return false;
    if (j.contains("dt")) {
        float dt = 0.0f;
        // Zero is allowed and there is no one-second cap, unlike the header's "dt".
        if (!ReadFloat(j["dt"], 0.0f, std::numeric_limits<float>::max(), dt, why, "dt"))
            return false;
        f.dt = dt;
    }
    if (j.contains("t")) {
        const Line& t = j["t"];
        if (!t.is_number() || !std::isfinite(t.get<double>())) {
            why = "\"t\" must be a finite number of seconds";
            return false;
        }
        // Kept as a double because a float loses detail as time grows: from 131072 seconds on,
        // neighbouring floats are 1/64 second apart.
        f.now = t.get<double>();
    }
    if (j.contains("ev")) {
        if (!j["ev"].is_array()) {
            why = "\"ev\" must be a list of events";
            return false;
        }
        // Events keep their order in the list. One bad event refuses the frame, and with it the
        // file.
        for (const Line& ev : j["ev"]) {
            InputEvent e;
            if (!ReadEvent(ev, e, why))
                return false;
            f.events.push_back(e);
        }
    }
    return true;
}

// Plain ASCII comparisons, so the locale has no say. The empty test comes first because name[0] is
// read after it. "jump2" passes; "2jump", "Jump" and "jump_2" do not.
bool ValidCommandName(std::string_view name) {
    if (name.empty() || name.size() > ReplayFile::kMaxCommandName || name[0] < 'a' || name[0] > 'z')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

}  // namespace

// A negative value becomes huge when cast to size_t, so the one comparison covers both ends.
// ReadHeader accepts no "?" mode.
const char* ReplayModeName(ReplayHeader::Mode mode) {
    auto i = static_cast<size_t>(mode);
    return i < kModeNames.size() ? kModeNames[i] : "?";
}

// Fills in each field ReadHeader requires. The options and preferences go through the game's own
// Json type, and DumpJson must give a single line, since Parse splits the text at newlines.
std::string ReplayFile::HeaderLine(const ReplayHeader& header) {
    Json h = Json::object();
    h["replay"] = kTag;
    h["format"] = kFormatVersion;
    PutText(h, "game", header.game);
    h["seed"] = header.seed;
    h["screen"] = Json::array({header.width, header.height});
    h["dt"] = header.dt;
    h["mode"] = ReplayModeName(header.mode);
    // ReadHeader accepts only an object here, so options of another kind, null included, are
    // written as {}.
    h["options"] = header.options.is_object() ? header.options : Json::object();
    Json prefs = Json::array();
    for (const PrefEntry& e : header.prefs) {
        Json p = Json::object();
        PutText(p, "key", e.key);
        // The type held by the variant picks the field name, and so decides the type ReadPref
        // restores. A further type added to the variant would need its own branch, or std::get
        // below would throw.
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            p["int"] = *i;
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            if (std::isnan(*f))
                p["float"] = "nan";
            else if (std::isinf(*f))
                p["float"] = *f > 0 ? "inf" : "-inf";
            else
                p["float"] = *f;
        } else {
            PutText(p, "string", std::get<std::string>(e.value));
        }
        prefs.push_back(std::move(p));
    }
    h["prefs"] = std::move(prefs);
    return DumpJson(h) + "\n";
}

// Frame 3 with a delta of 0.25 and nothing else gives {"f":3,"dt":0.25}. Absent parts are left out
// entirely, which keeps a quiet frame's line short.
std::string ReplayFile::FrameLine(const ReplayFrame& frame) {
    std::string out = fmt::format(R"({{"f":{})", frame.frame);
    if (frame.dt)
        out += fmt::format(R"(,"dt":{})", Num(*frame.dt));
    if (frame.now)
        out += fmt::format(R"(,"t":{})", Num(*frame.now));
    if (!frame.events.empty()) {
        out += R"(,"ev":[)";
        for (size_t i = 0; i < frame.events.size(); ++i) {
            if (i)
                out += ',';
            AppendEvent(out, frame.events[i]);
        }
        out += ']';
    }
    // Appended as plain text and not through fmt, so this closing brace is not doubled.
    out += "}\n";
    return out;
}

// Frame 12 with "jump" and -1 gives {"f":12,"cmd":"jump","arg":-1}. The name is quoted but not
// checked here; Parse takes only names that pass ValidCommandName, so the caller must keep to
// those.
std::string ReplayFile::CommandLine(long frame, std::string_view name, std::int32_t arg) {
    return fmt::format(R"({{"f":{},"cmd":{},"arg":{}}})", frame, Quoted(name), arg) + "\n";
}

// Quoting turns a newline inside the text into the two characters \n, so a check of several lines
// still fills one line of the file.
std::string ReplayFile::CheckLine(long frame, std::string_view text) {
    return fmt::format(R"({{"f":{},"check":{}}})", frame, Quoted(text)) + "\n";
}

// `frames` must not be lower than a frame number already written, or Parse refuses the file.
std::string ReplayFile::EndLine(long frames) {
    return fmt::format(R"({{"end":{}}})", frames) + "\n";
}

// Stops at the first fault and returns nothing, so a caller never gets half a replay. `lastFrame`
// carries the order rule across frame, command and check lines alike.
std::optional<ReplayFile> ReplayFile::Parse(std::string_view text, std::string* error) {
    ReplayFile out;
    long lineNo = 0;
    long lastFrame = 0;  // the largest frame a line has named
    bool header = false;
    bool ended = false;
    // Takes `lineNo` by reference, so a message names the line being read at that moment. Zero
    // means that no single line is to blame.
    auto fail = [&](const std::string& why) -> std::optional<ReplayFile> {
        if (error)
            *error = lineNo > 0 ? fmt::format("line {}: {}", lineNo, why) : why;
        return std::nullopt;
    };
    // The shift by 20 turns bytes into MB of 1048576 bytes for the message.
    if (text.size() > ReadableFile::MaxBytes(FileKind::Replay))
        return fail(fmt::format("larger than {} MB, more than any run records",
                                ReadableFile::MaxBytes(FileKind::Replay) >> 20));
    size_t pos = 0;
    while (pos < text.size()) {
        ++lineNo;
        const size_t nl = text.find('\n', pos);
        const size_t length = (nl == std::string_view::npos ? text.size() : nl) - pos;
        // The header has its own limit, which holds until a header has been accepted, so blank
        // lines ahead of it are measured by it too.
        const size_t longest = header ? kMaxLineBytes : kMaxHeaderBytes;
        // Tested before the line is parsed, so an overlong one costs no JSON work, and before the
        // newline test, so an overlong unfinished tail is reported by its length.
        if (length > longest)
            return fail(
                fmt::format("{} bytes long, more than a recording writes on one line "
                            "(at most {} MB{})",
                            length, longest >> 20, header ? "" : " for the header"));
        // The writers end each line with a newline, so a last line without one is refused even if
        // its JSON happens to be complete.
        if (nl == std::string_view::npos)
            return fail("cut off: the file ends inside the line");
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Accepts files whose line ends became "\r\n", as some editors and transfers make them.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Blank lines are skipped but still counted, so reported numbers match an editor's. As
        // this comes before the test of `ended`, blank lines may also follow the end line.
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (ended)
            return fail("text after the end line");
        std::string why;
        std::optional<Line> parsed = ParseJsonAs<Line>(line, &why);
        if (!parsed)
            return fail("not a line of JSON: " + why);
        const Line& j = *parsed;
        if (!j.is_object())
            return fail("a line must be a JSON object");
        if (!header) {
            if (!ReadHeader(j, out.header, why))
                return fail(why);
            header = true;
            continue;
        }
        // Looked for before "f", since the end line carries no frame of its own.
        if (j.contains("end")) {
            if (!OnlyKeys(j, {"end", "crash"}, why, "the end line"))
                return fail(why);
            std::optional<long> end = FrameNumber(j["end"], why, "end");
            if (!end)
                return fail(why);
            // Equal is fine: with frame 8 as the largest so far, an end of 8 passes and 7 is
            // refused. A run without frames may end at 0.
            if (*end < lastFrame)
                return fail(
                    fmt::format("the run ends at frame {}, before frame {} of an earlier line",
                                *end, lastFrame));
            if (j.contains("crash")) {
                if (!j["crash"].is_string() || j["crash"].get_ref<const std::string&>().empty() ||
                    j["crash"].get_ref<const std::string&>().size() > 32)
                    return fail("\"crash\" must be the name of a signal");
                out.crash = j["crash"].get<std::string>();
            }
            out.endFrame = *end;
            out.finished = true;
            ended = true;
            continue;
        }
        if (!j.contains("f"))
            return fail("a line must give its frame (\"f\"), or be the end line");
        std::optional<long> frame = FrameNumber(j["f"], why, "f");
        if (!frame)
            return fail(why);
        // FrameNumber lets 0 through for the end line, so the lower limit of the other lines is
        // set here.
        if (*frame < 1)
            return fail("frames count from 1");
        if (j.contains("cmd")) {
            if (!OnlyKeys(j, {"f", "cmd", "arg"}, why, "a command"))
                return fail(why);
            ReplayCommand c;
            c.frame = *frame;
            if (!j["cmd"].is_string() || !ValidCommandName(j["cmd"].get_ref<const std::string&>()))
                return fail(fmt::format(
                    "\"cmd\" must be a command name: a letter, then letters or digits, at most {}",
                    kMaxCommandName));
            c.name = j["cmd"].get<std::string>();
            if (!j.contains("arg"))
                return fail("a command needs \"arg\"");
            if (!ReadInt(j["arg"], std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), c.arg, why, "arg"))
                return fail(why);
            // Only going backwards is refused, so several commands and checks may share a frame
            // with each other and with its own line. Frame 5, command 5, check 5, frame 6 is a
            // valid order.
            if (c.frame < lastFrame)
                return fail(fmt::format("frame {} comes after frame {}", c.frame, lastFrame));
            lastFrame = c.frame;
            out.commands.push_back(std::move(c));
        } else if (j.contains("check")) {
            if (!OnlyKeys(j, {"f", "check"}, why, "a check"))
                return fail(why);
            if (!j["check"].is_string())
                return fail("\"check\" must be text");
            if (*frame < lastFrame)
                return fail(fmt::format("frame {} comes after frame {}", *frame, lastFrame));
            lastFrame = *frame;
            out.checks.push_back({*frame, j["check"].get<std::string>()});
        } else {
            // A line with neither "cmd" nor "check" is taken as a frame, and ReadFrame refuses
            // fields that do not fit, so a misspelled "cmd" ends as an error and is not ignored.
            ReplayFrame f;
            f.frame = *frame;
            if (!ReadFrame(j, f, why))
                return fail(why);
            // A frame's own line is written when its input is read, before anything else of it.
            if (f.frame <= lastFrame)
                return fail(fmt::format("frame {} comes after frame {}", f.frame, lastFrame));
            lastFrame = f.frame;
            out.frames.push_back(std::move(f));
        }
    }
    // What follows concerns the whole file, so the last line's number is taken out of the message.
    lineNo = 0;
    if (!header)
        return fail("empty: it has no header line");
    // Without an end line the run is taken to end at the largest frame named, or 0 if there was
    // only a header. `finished` stays false, so a caller can tell the two apart.
    if (!out.finished)
        out.endFrame = lastFrame;
    return out;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ReplayFile> {
        if (error)
            *error = fmt::format("{}: {}", path, why);
        return std::nullopt;
    };
    std::string text, why;
    if (!ReadableFile::ReadAll(path, FileKind::Replay, text, &why))
        return fail(why);
    std::optional<ReplayFile> replay = Parse(text, &why);
    if (!replay)
        return fail(why);
    return replay;
}

}  // namespace engine
