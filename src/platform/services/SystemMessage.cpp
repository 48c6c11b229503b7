#include "platform/services/SystemMessage.h"

#ifdef CUBEWELL_BROWSER
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include <cstdio>
#include <string>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// `text` broken at spaces into lines of at most `width` characters (UTF-8 code points): a
// desktop's message box is as wide as its longest line.
[[maybe_unused]] std::string Wrapped(const std::string& text, size_t width) {
    std::string out, line;
    size_t lineChars = 0;
    auto chars = [](const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80;
        return n;
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        const size_t n = chars(word);
        if (lineChars > 0 && lineChars + 1 + n > width) {
            out += line + "\n";
            line.clear();
            lineChars = 0;
        }
        if (lineChars > 0) {
            line += ' ';
            ++lineChars;
        }
        line += word;
        lineChars += n;
        start = end + 1;
    }
    return out + line;
}

}  // namespace

SystemMessage::Shown SystemMessage::Show(const std::string& title, const std::string& text,
                                         bool box) {
#ifdef CUBEWELL_BROWSER
    // The page's own dialog: the browser wraps and draws every script, Cyrillic included.
    if (box) {
        EM_ASM({ alert(UTF8ToString($0) + "\n\n" + UTF8ToString($1)); }, title.c_str(),
               text.c_str());
        return Shown::Box;
    }
#else
    // SDL shows the box without its video being set up; with no display it returns an error.
    if (box && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(),
                                        Wrapped(text, 56).c_str(), nullptr) == 0)
        return Shown::Box;
    if (box)
        Log::Info("No message box could be shown ({}); the message goes to the terminal",
                  SDL_GetError());
#endif
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return Shown::Terminal;
}

}  // namespace engine
