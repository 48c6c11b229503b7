#include "services/ScreenMaster.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/device/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PngWriter.h"
#include "ui/Tooltips.h"

namespace game {

namespace {
constexpr float kTooltipSeconds = 3.0f;
// More shots in one second than anyone takes by hand; past it the folder is not listed further.
constexpr int kMaxCopiesPerSecond = 100;
}  // namespace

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
    const bool saved = !SaveScreen().empty();
    // After the capture, so that the message is not in the picture.
    Tooltips::Say(AutoLang::getText(saved ? LangKeys::TooltipsScreenshotSaved
                                          : LangKeys::TooltipsScreenshotFailed),
                  kTooltipSeconds);
}

std::string ScreenMaster::FileName(const std::tm& t, int copy) {
    const std::string copyMark = copy > 1 ? fmt::format(" ({})", copy) : std::string();
    return fmt::format("screenshot{:02}.{:02}.{:04} {:02}.{:02}.{:02}{}.png", t.tm_mday,
                       t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, copyMark);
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
    if (!engine::DataPaths::EnsureDirectory(dir))
        return {};
    // Shots of one second keep each other: the first free name of that second.
    std::string path;
    std::error_code error;
    for (int copy = 1; copy <= kMaxCopiesPerSecond; ++copy) {
        path = dir + "/" + FileName(time, copy);
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            break;
        if (copy == kMaxCopiesPerSecond) {
            engine::Log::Error("Screenshot not saved: {} shots of this second are in {}",
                               kMaxCopiesPerSecond, dir);
            return {};
        }
    }
    // WritePng logs the reason when it fails.
    if (!engine::WritePng(path, image.width, image.height, image.rgb, false))
        return {};
    engine::Log::Info("Screen saved to {}", path);
    return path;
}

}  // namespace game
