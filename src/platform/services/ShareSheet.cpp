/*
 * Hands texts to one shared, replaceable sheet, which either remembers them or puts them on the
 * desktop clipboard. Get builds the remembering kind on first use, so the clipboard kind has to be
 * installed through Set.
 */
#include "platform/services/ShareSheet.h"

#include <SDL.h>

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
    // The video check comes first so that the clipboard is not touched without that subsystem.
    // SDL_SetClipboardText returns 0 on success.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("The text could not be put on the clipboard ({}): {}", SDL_GetError(), text);
        return false;
    }
    Log::Info("Shared text (on the clipboard): {}", text);
    return true;
}

}  // namespace engine
