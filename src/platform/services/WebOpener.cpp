#include "platform/services/WebOpener.h"

#ifdef CUBEWELL_BROWSER
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include <cctype>
#include <cstring>

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

std::unique_ptr<WebOpener>& Instance() {
    static std::unique_ptr<WebOpener> opener;
    return opener;
}

// Each test starts with the local stand-in as it was made; the end of the program frees it.
const GlobalState kWebOpener(
    GlobalScope::Process, [] { Instance().reset(); }, [] { Instance().reset(); });

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

bool WebOpener::IsWebAddress(const std::string& url) {
    size_t at = 0;
    if (StartsWithNoCase(url, "https://"))
        at = 8;
    else if (StartsWithNoCase(url, "http://"))
        at = 7;
    else
        return false;
    // Host: letters, digits, dots and dashes, starting with a letter or digit.
    const size_t hostStart = at;
    while (at < url.size()) {
        const unsigned char c = static_cast<unsigned char>(url[at]);
        if (!(std::isalnum(c) || c == '.' || c == '-'))
            break;
        ++at;
    }
    if (at == hostStart || !std::isalnum(static_cast<unsigned char>(url[hostStart])))
        return false;
    // Optional port.
    if (at < url.size() && url[at] == ':') {
        const size_t portStart = ++at;
        while (at < url.size() && std::isdigit(static_cast<unsigned char>(url[at])))
            ++at;
        // The digits are counted, not evaluated: ":8080" gives 4 and passes, ":" gives 0 and
        // fails.
        if (at == portStart || at - portStart > 5)
            return false;
    }
    if (at < url.size() && url[at] != '/' && url[at] != '?' && url[at] != '#')
        return false;
    // The rest: printable ASCII without the characters a URL never holds unescaped.
    for (; at < url.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(url[at]);
        // strchr would also match a zero byte through its terminator, but the first test has
        // already refused it.
        if (c <= 0x20 || c >= 0x7f || std::strchr("\"<>\\^`{|}", c))
            return false;
    }
    return true;
}

bool WebOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    return OpenChecked(url);
}

WebOpener& WebOpener::Get() {
    auto& opener = Instance();
    if (!opener)
        opener = std::make_unique<LocalWebOpener>();
    return *opener;
}

// Replacing destroys the former opener, so a reference kept from an earlier Get is no longer
// valid. A null argument leaves the current one in place.
void WebOpener::Set(std::unique_ptr<WebOpener> opener) {
    if (opener)
        Instance() = std::move(opener);
}

bool LocalWebOpener::OpenChecked(const std::string& url) {
    opened_.push_back(url);
    Log::Info("Web page (not opened in a run without a window): {}", url);
    return true;
}

bool SystemWebOpener::OpenChecked(const std::string& url) {
#ifdef CUBEWELL_BROWSER
    // A new tab that cannot reach back into the game's page (such a window.open returns no
    // handle, so whether a blocker stopped it is not known here).
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    Log::Info("Opened the web page {}", url);
    return true;
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("The web page {} could not be opened: {}", url, SDL_GetError());
        return false;
    }
    Log::Info("Opened the web page {}", url);
    return true;
#endif
}

}  // namespace engine
