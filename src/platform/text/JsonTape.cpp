/*
 * Parses JSON text in one recursive pass into a flat vector of nodes in document order, then
 * answers reads by walking that vector. A node records where its value lies in the text and the
 * index just past its subtree, so a reader skips a whole array or object in one step. Parse must
 * succeed first: it checks grammar, escapes and UTF-8, and the Value methods rely on that without
 * checking again. Numbers and escaped strings are converted on each read, not while parsing.
 */
#include "platform/text/JsonTape.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

// Recursive descent with pos_ as the single cursor. A failing method leaves pos_ where it noticed
// the problem and the reason in why_; false then passes straight up to Run, which turns both into
// the message.
class JsonTape::Parser {
  public:
    Parser(JsonTape& tape, std::string_view text, int maxDepth)
        : tape_(tape), text_(text), maxDepth_(maxDepth) {}

    bool Run(std::string* error) {
        tape_.nodes_.clear();
        // Nodes store positions and lengths in 32 bits, so a text whose offsets might not fit is
        // refused before anything is pushed.
        if (text_.size() >= std::numeric_limits<std::uint32_t>::max())
            return Fail(error, 0, "the text is too long");
        SkipSpace();
        if (!Value(0))
            return Fail(error, pos_, why_);
        SkipSpace();
        if (!AtEnd())
            return Fail(error, pos_, "unexpected text after the value");
        return true;
    }

  private:
    static bool Fail(std::string* error, std::size_t at, std::string_view why) {
        // Bytes count from zero: `[1,]` gives "unexpected character at byte 3".
        if (error)
            *error = fmt::format("{} at byte {}", why, at);
        return false;
    }
    // Notes why parsing stops; always false, so it can end a test.
    bool Error(const char* why) {
        why_ = why;
        return false;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Does no bounds check, so callers test AtEnd first.
    char Peek() const { return text_[pos_]; }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++pos_;
    }
    // Starts a node at pos_ and returns its index rather than a reference, since later pushes may
    // move the vector's storage.
    std::uint32_t Push(Type type) {
        Node node;
        node.type = type;
        node.start = static_cast<std::uint32_t>(pos_);
        tape_.nodes_.push_back(node);
        return static_cast<std::uint32_t>(tape_.nodes_.size() - 1);
    }
    // Must run after the children are pushed, because the end is simply the node count at that
    // moment. In `[[1,2],3]` the inner array is node 1 and gets end 4, the index of the 3.
    void Close(std::uint32_t index) {
        tape_.nodes_[index].end = static_cast<std::uint32_t>(tape_.nodes_.size());
    }

    bool Value(int depth) {
        if (AtEnd())
            return Error("unexpected end of the text");
        switch (Peek()) {
            case '{':
                return Container(depth + 1, Type::Object, '}');
            case '[':
                return Container(depth + 1, Type::Array, ']');
            case '"':
                return String();
            case 't':
                return Literal("true", Type::Bool, true);
            case 'f':
                return Literal("false", Type::Bool, false);
            case 'n':
                return Literal("null", Type::Null, false);
            default:
                return Number();
        }
    }

    bool Container(int depth, Type type, char closer) {
        // The outermost container has depth 1, so a limit of 1 accepts `[1]` and refuses `[[1]]`.
        // Testing before the recursion bounds the stack.
        if (depth > maxDepth_)
            return Error("nested too deeply");
        const std::uint32_t index = Push(type);
        ++pos_;
        SkipSpace();
        std::uint32_t count = 0;
        // An empty container is settled here because the loop below demands a value on each pass.
        // That is also why a trailing comma, as in `[1,]`, is refused.
        if (!AtEnd() && Peek() == closer) {
            ++pos_;
        } else {
            for (;;) {
                if (type == Type::Object) {
                    if (AtEnd() || Peek() != '"')
                        return Error("expected a member name");
                    // The name becomes a String node directly before its value's node, the layout
                    // find steps through. The count still rises once per pair.
                    if (!String())
                        return false;
                    SkipSpace();
                    if (AtEnd() || Peek() != ':')
                        return Error("expected ':' after a member name");
                    ++pos_;
                    SkipSpace();
                }
                if (!Value(depth))
                    return false;
                ++count;
                SkipSpace();
                if (AtEnd())
                    return Error("unexpected end of the text");
                if (Peek() == ',') {
                    ++pos_;
                    SkipSpace();
                    continue;
                }
                if (Peek() == closer) {
                    ++pos_;
                    break;
                }
                return Error(type == Type::Object ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
        // Looked up after the children are parsed: their pushes may have reallocated nodes_, and
        // an earlier reference would dangle.
        Node& node = tape_.nodes_[index];
        node.count = count;
        // Spans both brackets, as start is at the opener and pos_ is now past the closer.
        node.length = static_cast<std::uint32_t>(pos_ - node.start);
        Close(index);
        return true;
    }

    bool Literal(std::string_view word, Type type, bool truth) {
        // substr clips at the end of the text, so a cut-off `tru` just compares unequal. In
        // `truex` the word matches and the caller refuses the x.
        if (text_.substr(pos_, word.size()) != word)
            return Error("unexpected character");
        const std::uint32_t index = Push(type);
        tape_.nodes_[index].truth = truth;
        tape_.nodes_[index].length = static_cast<std::uint32_t>(word.size());
        pos_ += word.size();
        Close(index);
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    static int Hex(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool Number() {
        const std::size_t start = pos_;
        if (!AtEnd() && Peek() == '-')
            ++pos_;
        if (AtEnd() || !Digit(Peek()))
            return Error(pos_ == start ? "unexpected character" : "expected a digit");
        // A leading zero ends the integer part, so `01` stops after the 0 and the caller refuses
        // the 1.
        if (Peek() == '0') {
            ++pos_;
        } else {
            while (!AtEnd() && Digit(Peek()))
                ++pos_;
        }
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            if (AtEnd() || !Digit(Peek()))
                return Error("expected a digit after '.'");
            while (!AtEnd() && Digit(Peek()))
                ++pos_;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                ++pos_;
            if (AtEnd() || !Digit(Peek()))
                return Error("expected a digit in the exponent");
            while (!AtEnd() && Digit(Peek()))
                ++pos_;
        }
        const std::size_t end = pos_;
        // Push takes the start from pos_, so the cursor goes back for the call and then returns to
        // the number's end.
        pos_ = start;
        const std::uint32_t index = Push(Type::Number);
        pos_ = end;
        tape_.nodes_[index].length = static_cast<std::uint32_t>(end - start);
        Close(index);
        return true;
    }

    // A UTF-8 sequence starting at pos_ (a byte of 0x80 or more): its length, or 0 when it is
    // ill-formed (overlong, a surrogate, beyond U+10FFFF, cut short).
    std::size_t Utf8Length() const {
        // Reads past the end as 0, which lies outside every range tested below, so a sequence cut
        // short fails without a separate length check.
        auto byte = [&](std::size_t i) -> unsigned {
            return pos_ + i < text_.size() ? static_cast<unsigned char>(text_[pos_ + i]) : 0u;
        };
        const unsigned b0 = byte(0);
        auto tail = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            const unsigned b = byte(i);
            return b >= lo && b <= hi;
        };
        if (b0 >= 0xC2 && b0 <= 0xDF)
            return tail(1) ? 2 : 0;
        // After some lead bytes the second byte has a narrower range. E0 needs A0 or more and F0
        // needs 90 or more, else the form is overlong; ED stops at 9F to keep out surrogates (ED
        // A0 80 would be U+D800); F4 stops at 8F, the end of Unicode.
        if (b0 == 0xE0)
            return tail(1, 0xA0) && tail(2) ? 3 : 0;
        if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF)
            return tail(1) && tail(2) ? 3 : 0;
        if (b0 == 0xED)
            return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
        if (b0 == 0xF0)
            return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
        if (b0 >= 0xF1 && b0 <= 0xF3)
            return tail(1) && tail(2) && tail(3) ? 4 : 0;
        if (b0 == 0xF4)
            return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
        return 0;
    }

    // Four hex digits after "\u" at pos_; -1 when they are not.
    int Code() const {
        // Leaves pos_ alone; the caller skips the digits once they are accepted.
        if (pos_ + 4 > text_.size())
            return -1;
        int code = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int h = Hex(text_[pos_ + i]);
            if (h < 0)
                return -1;
            code = code * 16 + h;
        }
        return code;
    }

    bool String() {
        ++pos_;  // the opening quote
        // Pushed after the quote is passed, so the node's span holds the content without its
        // quotes, escapes still undecoded.
        const std::uint32_t index = Push(Type::String);
        bool escaped = false;
        for (;;) {
            if (AtEnd())
                return Error("unterminated string");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"')
                break;
            if (c < 0x20)
                return Error("control character in a string");
            if (c >= 0x80) {
                const std::size_t n = Utf8Length();
                if (n == 0)
                    return Error("ill-formed UTF-8 in a string");
                pos_ += n;
                continue;
            }
            if (c != '\\') {
                ++pos_;
                continue;
            }
            // One escape anywhere marks the whole string, and readers must then decode it instead
            // of using its bytes directly.
            escaped = true;
            ++pos_;
            if (AtEnd())
                return Error("unterminated string");
            const char e = Peek();
            ++pos_;
            if (e == 'u') {
                const int code = Code();
                if (code < 0)
                    return Error("expected four hex digits after \\u");
                pos_ += 4;
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return Error("a low surrogate without a high one");
                // A high surrogate must be followed at once by an escaped low one, which lets
                // string() combine the pair without looking for errors.
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (text_.substr(pos_, 2) != "\\u")
                        return Error("a high surrogate without a low one");
                    pos_ += 2;
                    const int low = Code();
                    // Code's -1 for bad digits is below 0xDC00, so this test catches it too.
                    if (low < 0xDC00 || low > 0xDFFF)
                        return Error("a high surrogate without a low one");
                    pos_ += 4;
                }
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return Error("unknown escape in a string");
            }
        }
        Node& node = tape_.nodes_[index];
        node.escaped = escaped;
        node.length = static_cast<std::uint32_t>(pos_ - node.start);
        ++pos_;  // the closing quote
        Close(index);
        return true;
    }

    JsonTape& tape_;
    std::string_view text_;
    int maxDepth_;
    std::size_t pos_ = 0;
    // Holds the literal passed to Error; the text is not copied, so pass nothing shorter-lived.
    const char* why_ = "";
};

bool JsonTape::Parse(std::string_view text, std::string* error, int maxDepth) {
    text_ = text;
    // Some 45 values per kilobyte of a saved well.
    nodes_.reserve(text.size() / 20 + 8);
    // The reserve above is a guess, not a limit: 2000 bytes of text reserve 108 nodes, and the
    // vector grows if more come.
    Parser parser(*this, text, maxDepth);
    if (parser.Run(error))
        return true;
    // Drops the partial tape, where containers still open at the failure have no end set and could
    // not be walked.
    nodes_.clear();
    return false;
}

const char* JsonTape::Value::typeName() const {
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

// False for a value of another type as well, so check the type where that difference matters.
bool JsonTape::Value::boolean() const {
    return type() == Type::Bool && node().truth;
}

std::optional<float> JsonTape::Value::asFloat() const {
    if (!isNumber())
        return std::nullopt;
    const std::string_view r = raw();
    float f = 0.0f;
    auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), f);
    if (ec == std::errc())
        return f;
    // Too small for a float is a float all the same (zero or a denormal); too large is not.
    double d = 0.0;
    // from_chars reports out of range for both 1e39 and 1e-50 as floats. Reading a double tells
    // them apart: 1e39 is not below 1 and is refused, while 1e-50 is cast to 0.
    auto [dend, dec] = std::from_chars(r.data(), r.data() + r.size(), d);
    (void)end;
    (void)dend;
    if (dec == std::errc() && std::abs(d) < 1.0)
        return static_cast<float>(d);
    if (dec == std::errc::result_out_of_range && r.find("e-") != std::string_view::npos)
        return r.front() == '-' ? -0.0f : 0.0f;
    return std::nullopt;
}

std::optional<std::int64_t> JsonTape::Value::asInteger() const {
    if (!isNumber())
        return std::nullopt;
    const std::string_view r = raw();
    // Plain digits are read as an integer, keeping all 64 bits exact where a double would round
    // above 2^53. A value too large is refused, not clamped.
    if (r.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t i = 0;
        auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), i);
        (void)end;
        if (ec == std::errc())
            return i;
        return std::nullopt;
    }
    // A whole number written with a fraction or an exponent (3.0, 1e3).
    double d = 0.0;
    auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), d);
    (void)end;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The upper bound is strict because 2^63 itself does not fit in an int64, while -2^63 does.
    // The trunc test refuses 2.5.
    if (ec != std::errc() || !(d >= -kLimit && d < kLimit) || d != std::trunc(d))
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

namespace {

// Expects a code point already checked. U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits
// are 0x29.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::uint32_t Hex4(std::string_view s) {
    std::uint32_t code = 0;
    // Relies on ASCII order, digits before capitals before small letters, and on digits the parser
    // has checked: `00e9` gives 14 * 16 + 9 = 233.
    for (char c : s.substr(0, 4))
        code = code * 16 + static_cast<std::uint32_t>(c <= '9'   ? c - '0'
                                                      : c <= 'F' ? c - 'A' + 10
                                                                 : c - 'a' + 10);
    return code;
}

}  // namespace

std::string JsonTape::Value::string() const {
    if (!isString())
        return {};
    const std::string_view r = raw();
    if (!node().escaped)
        return std::string(r);
    // The parser has checked every escape, so this only translates.
    std::string out;
    out.reserve(r.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i] != '\\') {
            out.push_back(r[i]);
            continue;
        }
        const char e = r[++i];
        switch (e) {
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                std::uint32_t code = Hex4(r.substr(i + 1));
                // i is on the `u`; this moves it to the last hex digit, and the loop's own
                // increment steps past it.
                i += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    const std::uint32_t low = Hex4(r.substr(i + 3));
                    i += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            default:  // '"', '\\', '/'
                out.push_back(e);
                break;
        }
    }
    return out;
}

bool JsonTape::Value::equals(std::string_view s) const {
    if (!isString())
        return false;
    return node().escaped ? string() == s : raw() == s;
}

// Hops from sibling to sibling by end, so the cost grows with i but not with the size of the
// elements skipped. i must be below the element count.
JsonTape::Value JsonTape::Value::at(std::size_t i) const {
    std::uint32_t index = index_ + 1;
    for (std::size_t n = 0; n < i; ++n)
        index = tape_->nodes_[index].end;
    return Value(*tape_, index);
}

// Searches all members once, starting at the cursor and wrapping round. A caller that asks for
// names in stored order matches on the first comparison each time. A missing key leaves the cursor
// as it was. Among duplicate names, the first one met from the starting point wins.
std::optional<JsonTape::Value> JsonTape::Value::find(std::string_view key,
                                                     std::uint32_t* cursor) const {
    if (!isObject() || node().count == 0)
        return std::nullopt;
    const std::uint32_t count = node().count;
    const std::uint32_t first = cursor ? *cursor % count : 0;
    // The name of member `first`.
    std::uint32_t i = index_ + 1;
    // A name is a single node, so i + 1 is its value and that value's end is the next name.
    for (std::uint32_t n = 0; n < first; ++n)
        i = tape_->nodes_[i + 1].end;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint32_t member = (first + n) % count;
        // After the last member i points past the object, so wrapping has to reset it. With three
        // members and a cursor of 2, the order is 2, 0, 1.
        if (member == 0)
            i = index_ + 1;
        if (Value(*tape_, i).equals(key)) {
            // May store count itself after the last member; the modulo at the next call turns that
            // into 0.
            if (cursor)
                *cursor = member + 1;
            return Value(*tape_, i + 1);
        }
        i = tape_->nodes_[i + 1].end;
    }
    return std::nullopt;
}

}  // namespace engine
