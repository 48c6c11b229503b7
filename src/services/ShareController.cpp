#include "services/ShareController.h"

#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/engine/Component.h"
#include "platform/services/ShareSheet.h"
#include "services/ScreenMaster.h"
#include "ui/Tooltips.h"

namespace game {

namespace {
constexpr float kTooltipSeconds = 4.0f;
}

void ShareController::ShareScreenshotWithText(engine::Component* owner, const std::string& text) {
    const bool copied = engine::ShareSheet::Get().ShareText(text);
    if (owner)
        owner->StartSequence(CaptureAndTell(copied));
    else
        Tooltips::Say(Report(copied, {}), kTooltipSeconds);
}

engine::Sequence ShareController::CaptureAndTell(bool copied) {
    // The screenshot shows the screen the player shared from, before the tooltip covers it.
    co_await engine::EndOfFrame();
    const std::string path = ScreenMaster::SaveScreenAt(ScreenMaster::LocalNow());
    Tooltips::Say(Report(copied, path), kTooltipSeconds);
}

std::string ShareController::Report(bool copied, const std::string& screenshotPath) {
    std::string text;
    if (copied)
        text = AutoLang::getText(LangKeys::TooltipsCopied);
    // The file's full path is in the log; on screen it would not fit a glance.
    if (!screenshotPath.empty())
        text += (text.empty() ? "" : "\n") + AutoLang::getText(LangKeys::TooltipsScreenshotSaved);
    if (text.empty())
        text = AutoLang::getText(LangKeys::TooltipsShareFailed);
    return text;
}

}  // namespace game
