/*
 * Splits marked-up text into runs of one style in a single pass from left to right. `Parse` keeps
 * a stack of open tags; at each recognised tag it emits the text gathered so far in the style of
 * the stack, then changes the stack. A tag that `ParseTag` refuses stays part of the gathered
 * text, which is how malformed markup survives as literal text.
 */
#include "platform/ui/RichText.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

enum class TagKind { Bold, Color, Size };

// `color` and `size` mean something only for the kind they belong to; the others leave the
// defaults.
struct OpenTag {
    TagKind kind;
    glm::vec4 color{1.0f};
    float size = 0.0f;
};

// Gives -1 for a character that is no hex digit, so callers must check before calculating with it.
int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: `std::tolower` is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes one matching pair of quotes. The length check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    if (v.empty())
        return std::nullopt;
    float f = 0.0f;
    auto [ptr, ec] = fast_float::from_chars(v.data(), v.data() + v.size(), f);
    // The number must use up the whole value, so "40px" is refused. The finite check is needed
    // because the parser also accepts "inf" and "nan".
    if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(f) || f <= 0.0f)
        return std::nullopt;
    // Large sizes are capped, not refused: 5000 becomes 1000.
    return std::min(f, 1000.0f);
}

// Parses a tag starting at text[i] == '<'. On success fills `len` (characters consumed),
// whether it closes, its kind and its value.
bool ParseTag(std::string_view text, size_t i, size_t& len, bool& closing, OpenTag& tag) {
    size_t end = text.find('>', i + 1);
    if (end == std::string_view::npos)
        return false;
    std::string_view body = text.substr(i + 1, end - i - 1);
    // Another '<' before the '>' means this one is stray. In "a < b <b>" the first is refused, and
    // the real tag is found when the scan reaches it.
    if (body.find('<') != std::string_view::npos)
        return false;
    len = end - i + 1;
    closing = !body.empty() && body.front() == '/';
    if (closing)
        body.remove_prefix(1);
    std::string_view name = body, value;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    std::string lname = Lower(name);
    if (closing) {
        // A closing tag carries no value, so "</size=20>" stays literal.
        if (!value.empty())
            return false;
        if (lname == "b")
            tag.kind = TagKind::Bold;
        else if (lname == "color")
            tag.kind = TagKind::Color;
        else if (lname == "size")
            tag.kind = TagKind::Size;
        else
            return false;
        return true;
    }
    if (lname == "b" && value.empty()) {
        tag.kind = TagKind::Bold;
        // Refuses "<b=>", whose value is empty but whose body is longer than the name.
        return body.size() == 1;
    }
    if (lname == "color") {
        auto c = RichText::ParseColor(Unquote(value));
        if (!c)
            return false;
        tag.kind = TagKind::Color;
        tag.color = *c;
        return true;
    }
    if (lname == "size") {
        auto s = ParseSize(value);
        if (!s)
            return false;
        tag.kind = TagKind::Size;
        tag.size = *s;
        return true;
    }
    return false;
}

struct Style {
    bool bold = false;
    std::optional<glm::vec4> color;
    std::optional<float> size;
};

// Works the style out afresh from the stack, oldest tag first, so inner tags override outer ones
// and closing one brings the outer value back: in "<size=40><size=60>a</size>b", a gets 60 and b
// gets 40.
Style Current(const std::vector<OpenTag>& stack) {
    Style s;
    for (const OpenTag& t : stack) {
        if (t.kind == TagKind::Bold)
            s.bold = true;
        else if (t.kind == TagKind::Color)
            s.color = t.color;
        else
            s.size = t.size;
    }
    return s;
}

void Append(std::vector<TextRun>& runs, const Style& s, std::string_view text) {
    if (text.empty())
        return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        // Joining equal styles keeps neighbouring runs different: "a<b></b>b" gives one run, "ab".
        if (last.bold == s.bold && last.color == s.color && last.size == s.size) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({std::string(text), s.bold, s.color, s.size});
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        std::string_view h = v.substr(1);
        if (h.size() != 3 && h.size() != 6 && h.size() != 8)
            return std::nullopt;
        // Checks the digits before the conversions below, so the -1 from `Hex` never enters a
        // colour.
        for (char c : h)
            if (Hex(c) < 0)
                return std::nullopt;
        auto byte = [&](size_t k) { return static_cast<float>(Hex(h[k]) * 16 + Hex(h[k + 1])); };
        if (h.size() == 3) {
            // One digit stands for itself doubled, hence 17: "8" gives 136, the same as "88".
            auto nib = [&](size_t k) { return static_cast<float>(Hex(h[k]) * 17); };
            return glm::vec4(nib(0), nib(1), nib(2), 255.0f) / 255.0f;
        }
        // Without alpha digits the colour is opaque.
        float a = h.size() == 8 ? byte(6) : 255.0f;
        return glm::vec4(byte(0), byte(2), byte(4), a) / 255.0f;
    }
    static const struct {
        const char* name;
        glm::vec4 c;
    } kNamed[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names match in any letter case.
    std::string lv = Lower(v);
    for (const auto& n : kNamed)
        if (lv == n.name)
            return n.c;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    // Start of the text not yet emitted. It moves only past recognised tags, so refused ones
    // remain in the next piece.
    size_t literalStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t len = 0;
        bool closing = false;
        OpenTag tag{TagKind::Bold};
        if (!ParseTag(text, i, len, closing, tag)) {
            // Steps over the '<' alone, not up to the next '>', so a proper tag further on is
            // still seen.
            ++i;
            continue;
        }
        if (closing) {
            // Searches from the newest tag and may pass over other kinds: in
            // "<b><color=red>x</b>y" the bold ends while y stays red.
            auto it = std::find_if(stack.rbegin(), stack.rend(),
                                   [&](const OpenTag& t) { return t.kind == tag.kind; });
            if (it == stack.rend()) {
                ++i;  // nothing of that kind is open: literal
                continue;
            }
            // The text before the tag must be emitted before the stack changes, or it would get
            // the style that follows.
            Append(runs, Current(stack), text.substr(literalStart, i - literalStart));
            // `base()` of a reverse iterator points one element past it, so the iterator is
            // advanced first to erase the tag that was found.
            stack.erase(std::next(it).base());
        } else {
            Append(runs, Current(stack), text.substr(literalStart, i - literalStart));
            stack.push_back(tag);
        }
        i += len;
        literalStart = i;
    }
    // Emits the tail in the style of the tags still open.
    Append(runs, Current(stack), text.substr(literalStart));
    return runs;
}

// Empty text gives no runs, as in `Parse`.
std::vector<TextRun> RichText::Plain(std::string_view text) {
    std::vector<TextRun> runs;
    if (!text.empty())
        runs.push_back({std::string(text), false, std::nullopt, std::nullopt});
    return runs;
}

// Goes through `Parse`, so both agree on what counts as a tag.
std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text))
        out += r.text;
    return out;
}

}  // namespace engine
