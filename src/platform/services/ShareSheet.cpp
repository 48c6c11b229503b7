#include "platform/services/ShareSheet.h"

#ifdef CUBEWELL_BROWSER
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

std::unique_ptr<ShareSheet>& Instance() {
    static std::unique_ptr<ShareSheet> service;
    return service;
}

// Each test starts with the local stand-in as it was made; the end of the program frees it.
const GlobalState kShareSheet(
    GlobalScope::Process, [] { Instance().reset(); }, [] { Instance().reset(); });

}  // namespace

ShareSheet& ShareSheet::Get() {
    auto& service = Instance();
    if (!service)
        service = std::make_unique<LocalShareSheet>();
    return *service;
}

void ShareSheet::Set(std::unique_ptr<ShareSheet> service) {
    // Null is ignored, so Get keeps returning the current sheet.
    if (service)
        Instance() = std::move(service);
}

bool LocalShareSheet::ShareText(const std::string& text) {
    shared_.push_back(text);
    Log::Info("Shared text: {}", text);
    return true;
}

bool ClipboardShareSheet::ShareText(const std::string& text) {
#ifdef CUBEWELL_BROWSER
    // A phone's own share sheet where the browser has one, else the clipboard; both answer
    // later, and a refusal (the player closed the sheet) is only logged.
    // clang-format off
    EM_ASM(
        {
            const text = UTF8ToString($0);
            const fail = e => console.warn('cubewell: the text was not shared: ' + e);
            if (navigator.share)
                navigator.share({text}).catch(fail);
            else if (navigator.clipboard)
                navigator.clipboard.writeText(text).catch(fail);
            else
                fail('no share sheet and no clipboard');
        },
        text.c_str());
    // clang-format on
    Log::Info("Shared text: {}", text);
    return true;
#else
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("The text could not be put on the clipboard ({}): {}", SDL_GetError(), text);
        return false;
    }
    Log::Info("Shared text (on the clipboard): {}", text);
    return true;
#endif
}

}  // namespace engine
