/*
 * Stores the process-wide frame reader and gives GlobalState a callback that sets it to none.
 */
#include "platform/engine/ScreenCapture.h"

#include "platform/engine/Globals.h"

namespace engine {
namespace {
const GlobalState kProvider(GlobalScope::Process, [] { ScreenCapture::SetProvider(nullptr); });
}  // namespace

void ScreenCapture::SetProvider(Provider provider) {
    provider_ = std::move(provider);
}

}  // namespace engine
