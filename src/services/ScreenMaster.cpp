#include "services/ScreenMaster.h"

#include <fmt/format.h>

#include "platform/device/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PngWriter.h"

namespace game {

std::tm ScreenMaster::LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

ScreenMaster::ScreenMaster() : now_(LocalNow) {}

ScreenMaster::ScreenMaster(Clock now) : now_(now ? std::move(now) : Clock(LocalNow)) {}

void ScreenMaster::Update() {
    if (engine::Input::GetKeyDown(engine::Key::F))
        StartSequence(CaptureAtEndOfFrame());
}

engine::Sequence ScreenMaster::CaptureAtEndOfFrame() {
    co_await engine::EndOfFrame();
    SaveScreen();
}

std::string ScreenMaster::FileName(const std::tm& t) {
    return fmt::format("screenshot{:02}.{:02}.{:04} {:02}.{:02}.{:02}.png", t.tm_mday, t.tm_mon + 1,
                       t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string ScreenMaster::SaveScreen() {
    return SaveScreenAt(now_());
}

std::string ScreenMaster::SaveScreenAt(const std::tm& time) {
    engine::CapturedImage image;
    if (!engine::ScreenCapture::Capture(image)) {
        engine::Log::Warning("Screenshot not taken: this run has no screen to read");
        return {};
    }
    const std::string dir = engine::DataPaths::Current();
    const std::string path = dir + "/" + FileName(time);
    if (!engine::DataPaths::EnsureDirectory(dir))
        return {};
    // WritePng logs the reason when it fails.
    if (!engine::WritePng(path, image.width, image.height, image.rgb, false))
        return {};
    engine::Log::Info("Screen saved to {}", path);
    return path;
}

}  // namespace game
