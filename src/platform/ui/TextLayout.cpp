/*
 * Breaks styled runs into lines and places them in a box, with y growing downwards from the
 * top-left corner. Layout settles each run's style, has Split cut the runs into pieces, measures
 * those and fills lines greedily. The finished lines give the block size and the starting height,
 * and neighbouring pieces of one style are joined again for output. Pieces refer to their style by
 * run index, so the style list must keep one entry per run, in the same order.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

struct Piece {
    std::string text;
    size_t style;  // index into the run styles
    bool space = false;
    bool newline = false;
    float width = 0;
};

struct RunStyle {
    float size;
    bool bold;
    glm::vec4 color;
};

// Only the first byte is looked at, so the caller must limit the result to the bytes that are
// left. A Cyrillic letter starting with 0xD0 gives 6 after the shift by five, hence two bytes.
size_t Utf8CharLength(unsigned char c) {
    if (c < 0x80)
        return 1;
    if ((c >> 5) == 0x6)
        return 2;
    if ((c >> 4) == 0xE)
        return 3;
    if ((c >> 3) == 0x1E)
        return 4;
    return 1;  // a stray continuation byte counts as one character
}

// Words, single spaces and line breaks, each with one style.
std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            char c = t[i];
            if (c == '\n') {
                // The break keeps its run index so that an empty line can take its height from
                // that run.
                out.push_back({"", r, false, true});
                ++i;
            } else if (c == ' ' || c == '\t') {
                out.push_back({" ", r, true, false});
                ++i;
            } else if (c == '\r') {
                // Dropping '\r' makes "\r\n" count as one break.
                ++i;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\n' && t[j] != '\t' && t[j] != '\r')
                    ++j;
                // A word also ends where its run ends. If the style changes inside a word, the two
                // halves are separate pieces and a line may break between them.
                out.push_back({t.substr(i, j - i), r});
                i = j;
            }
        }
    }
    return out;
}

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    float maxSize = 0;
};

}  // namespace

std::vector<PlacedText> TextLayout::Layout(const std::vector<TextRun>& runs, const TextStyle& style,
                                           glm::vec2 box, float sizeScale, glm::vec2* blockSize) {
    std::vector<RunStyle> styles;
    for (const TextRun& r : runs) {
        // Only sizes from tags are scaled; style.fontSize must already be in the units of the box.
        float size = r.size ? *r.size * sizeScale : style.fontSize;
        glm::vec4 color = r.color ? *r.color : style.color;
        if (r.color)
            color.a *= style.color.a;  // a tag colours the run; the widget's fade still applies
        styles.push_back({size, r.bold || style.bold, color});
    }
    std::vector<Piece> pieces = Split(runs);
    for (Piece& p : pieces)
        if (!p.newline)
            p.width = Gui::MeasureText(p.text, styles[p.style].size, styles[p.style].bold).x;

    // Break into lines.
    std::vector<Line> lines(1);
    auto push = [&](Piece p) {
        Line& l = lines.back();
        l.width += p.width;
        l.maxSize = std::max(l.maxSize, styles[p.style].size);
        l.pieces.push_back(std::move(p));
    };
    const bool wrap = style.wrap && box.x > 0.0f;
    for (Piece& p : pieces) {
        if (p.newline) {
            // In "a\n\nb" the middle line has no pieces, so without this it would have no size of
            // its own run.
            if (lines.back().maxSize == 0)
                lines.back().maxSize = styles[p.style].size;
            lines.emplace_back();
            continue;
        }
        Line& l = lines.back();
        if (p.space) {
            if (wrap && l.pieces.empty() && lines.size() > 1)
                continue;  // a wrapped line does not start with a space
            // Spaces are added without a width test and may pass the edge. They are taken off
            // again if the next word moves to a new line.
            push(std::move(p));
            continue;
        }
        if (wrap && !l.pieces.empty() && l.width + p.width > box.x) {
            // Trailing spaces do not count on the line that ends here.
            while (!l.pieces.empty() && l.pieces.back().space) {
                l.width -= l.pieces.back().width;
                l.pieces.pop_back();
            }
            // Growing the vector can move its lines, so l must not be used after this; the code
            // below and push fetch lines.back() again.
            lines.emplace_back();
        }
        if (wrap && p.width > box.x) {
            // A word wider than the box: break it between characters.
            const RunStyle& st = styles[p.style];
            size_t i = 0;
            std::string chunk;
            while (i < p.text.size()) {
                size_t n = std::min(Utf8CharLength(static_cast<unsigned char>(p.text[i])),
                                    p.text.size() - i);
                std::string next = chunk + p.text.substr(i, n);
                float w = Gui::MeasureText(next, st.size, st.bold).x;
                // On overflow the chunk is flushed and the same character is tried again on the
                // new line, as i has not moved. With characters 30 wide and a box of 100, each
                // line takes three. A single character wider than the box is still accepted,
                // because the chunk is empty then; otherwise the loop would never end.
                if (!chunk.empty() && lines.back().width + w > box.x) {
                    Piece part{chunk, p.style};
                    part.width = Gui::MeasureText(chunk, st.size, st.bold).x;
                    push(std::move(part));
                    lines.emplace_back();
                    chunk.clear();
                    continue;
                }
                chunk = std::move(next);
                i += n;
            }
            // The last chunk does not end its line, so the following words can continue after it.
            if (!chunk.empty()) {
                Piece part{chunk, p.style};
                part.width = Gui::MeasureText(chunk, st.size, st.bold).x;
                push(std::move(part));
            }
            continue;
        }
        push(std::move(p));
    }

    float total = 0, widest = 0;
    for (Line& l : lines) {
        // This covers a line with no pieces and no break, such as the one after a final '\n'.
        // Empty input also has one such line, so its block is one line high and 0 wide.
        if (l.maxSize == 0)
            l.maxSize = style.fontSize;
        total += LineHeight(l.maxSize, style.lineSpacing);
        widest = std::max(widest, l.width);
    }
    if (blockSize)
        *blockSize = {widest, total};
    float y = 0;
    // A block taller than the box gives a negative start: 140 in a box of 100 starts at -20 and
    // sticks out equally at both ends.
    if (style.valign == VerticalAlign::Middle)
        y = (box.y - total) * 0.5f;
    else if (style.valign == VerticalAlign::Bottom)
        y = box.y - total;

    std::vector<PlacedText> out;
    for (const Line& l : lines) {
        float lh = LineHeight(l.maxSize, style.lineSpacing);
        float x = 0;
        if (style.align == TextAlign::Center)
            x = (box.x - l.width) * 0.5f;
        else if (style.align == TextAlign::Right)
            x = box.x - l.width;
        // Runs of different sizes share a baseline at about 80 % of the largest font.
        float baseline = y + (lh - l.maxSize) * 0.5f + l.maxSize * 0.8f;
        for (size_t i = 0; i < l.pieces.size();) {
            // Merge neighbouring pieces of one style into one placed text.
            size_t s = l.pieces[i].style;
            PlacedText t;
            t.x = x;
            const RunStyle& st = styles[s];
            while (i < l.pieces.size() && l.pieces[i].style == s) {
                t.text += l.pieces[i].text;
                t.width += l.pieces[i].width;
                ++i;
            }
            t.fontSize = st.size;
            t.bold = st.bold;
            t.color = st.color;
            t.height = st.size;
            t.y = baseline - st.size * 0.8f;
            x += t.width;
            out.push_back(std::move(t));
        }
        // Lines advance by the same height that was summed into the total, so the block ends where
        // the vertical alignment expects.
        y += lh;
    }
    return out;
}

}  // namespace engine
