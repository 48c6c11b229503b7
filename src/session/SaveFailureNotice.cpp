/*
 * Tells the player by a banner that progress cannot be saved, that saving works again, or that
 * lost data was stored again. Update polls SaveHealth, compares its counts with those last told
 * and calls Show, which sets the text, the kind and the end time that OnGui draws from. There is
 * one banner, so a newer message replaces the one on show. While saving fails, Update also retries
 * at intervals.
 */
#include "session/SaveFailureNotice.h"

#include <algorithm>

#include "lang/AutoLang.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace game {

using engine::SaveFault;
using engine::SaveHealth;

// Tries the cached notice, then one already in a scene, and makes one in the persistent scene
// last. Callers must expect nullptr when there is no application or its quit has been sent.
SaveFailureNotice* SaveFailureNotice::instance() {
    if (SaveFailureNotice* cached = s_Instance.get())
        return cached;
    if (SaveFailureNotice* found = engine::FindObjectOfType<SaveFailureNotice>()) {
        s_Instance = found;
        return found;
    }
    engine::Application* app = engine::Application::instance();
    if (!app || app->quitSent())
        return nullptr;
    engine::Scene& scene = app->persistent();
    scene.BeginBatch();
    SaveFailureNotice* made =
        scene.CreateNode("SaveFailureNotice")->AddComponent<SaveFailureNotice>();
    scene.EndBatch();
    s_Instance = made;
    return made;
}

// Drops the cached notice; the quitSent test in instance() keeps a late call from making another.
void SaveFailureNotice::OnApplicationQuit() {
    s_Instance.reset();
}

std::string SaveFailureNotice::ReasonText(SaveFault fault) {
    switch (fault) {
        case SaveFault::DiskFull:
            return AutoLang::getText(LangKeys::NoticesDiskFull);
        case SaveFault::ReadOnly:
            return AutoLang::getText(LangKeys::NoticesReadOnly);
        case SaveFault::Locked:
            return AutoLang::getText(LangKeys::NoticesLocked);
        case SaveFault::Refused:
            return AutoLang::getText(LangKeys::NoticesRefused);
        case SaveFault::Denied:
            return AutoLang::getText(LangKeys::NoticesDenied);
        case SaveFault::Cleared:
            return AutoLang::getText(LangKeys::NoticesCleared);
        case SaveFault::StorageFull:
            return AutoLang::getText(LangKeys::NoticesStorageFull);
        // Both leave the switch for the general text below, so a reason is given even when the
        // fault is not known.
        case SaveFault::Unavailable:
        case SaveFault::None:
            break;
    }
    return AutoLang::getText(LangKeys::NoticesUnavailable);
}

void SaveFailureNotice::Show(Kind kind, std::string title, std::string body, float seconds) {
    kind_ = kind;
    title_ = std::move(title);
    body_ = std::move(body);
    // Counted in real time, so the banner also runs out while play is paused.
    hideAt_ = engine::Time::realtimeSinceStartup() + seconds;
}

void SaveFailureNotice::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // Compares counts instead of a flag: two restorations between frames give one banner, which
    // names the last.
    if (SaveHealth::restorations() != toldRestorations_) {
        toldRestorations_ = SaveHealth::restorations();
        const SaveHealth::Problem lost = SaveHealth::LastRestored();
        Show(Kind::Restored, AutoLang::getText(LangKeys::NoticesStoredAgain),
             ReasonText(lost.fault) + " " + AutoLang::getText(LangKeys::NoticesNothingLost),
             kShowSeconds);
        // Stored again is saved again: no second banner for it.
        failing_ = false;
        engine::Log::Warning(
            "Told the player that stored data was lost and is stored again ({}): {}",
            engine::SaveFaultName(lost.fault), lost.detail);
    }
    if (!SaveHealth::ok()) {
        // Set only on the first failing frame, so the first retry comes kRetrySeconds later and
        // later frames do not push it back.
        if (!failing_)
            nextRetry_ = now + kRetrySeconds;
        failing_ = true;
        // The banner comes once per change of the count, not on each failing frame; it can run out
        // while saving still fails, and a further failure brings it back.
        if (SaveHealth::failures() != toldFailures_) {
            toldFailures_ = SaveHealth::failures();
            const SaveHealth::Problem problem = SaveHealth::First();
            Show(Kind::Failing, AutoLang::getText(LangKeys::NoticesSaveFailed),
                 ReasonText(problem.fault) + " " + AutoLang::getText(LangKeys::NoticesKeepPlaying),
                 kShowSeconds);
            engine::Log::Warning("Told the player that progress cannot be saved ({}): {}",
                                 engine::SaveFaultName(problem.fault), problem.detail);
        }
        if (now >= nextRetry_) {
            // The next attempt is set before this one runs; its outcome is seen when the next
            // Update asks ok().
            nextRetry_ = now + kRetrySeconds;
            SaveHealth::Retry();
        }
    } else if (failing_) {
        // Cleared first, so the good news is told once per spell of failure. The empty body makes
        // it a one-line banner.
        failing_ = false;
        Show(Kind::SavedAgain, AutoLang::getText(LangKeys::NoticesSavedAgain), {},
             kSavedAgainSeconds);
        engine::Log::Info("Told the player that progress is saved again");
    }
    if (visible() && now >= hideAt_) {
        title_.clear();
        body_.clear();
    }
}

void SaveFailureNotice::OnGui() {
    if (!visible())
        return;
    using engine::Gui;
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    // Sizes are authored for a 1080 x 1920 portrait screen.
    const float s = std::min(w / 1080.0f, h / 1920.0f);
    // Fades out over its last half second.
    const float left = hideAt_ - engine::Time::realtimeSinceStartup();
    // With 0.25 s left alpha is 0.5; with 2 s left it is clamped to 1.
    const float alpha = std::clamp(left / 0.5f, 0.0f, 1.0f);
    // Red while saving fails, green once it works again, blue for data stored again.
    const glm::vec3 colour = kind_ == Kind::Failing      ? glm::vec3(0.55f, 0.10f, 0.12f)
                             : kind_ == Kind::SavedAgain ? glm::vec3(0.10f, 0.42f, 0.22f)
                                                         : glm::vec3(0.10f, 0.28f, 0.52f);
    const glm::vec4 panel(colour, 0.94f * alpha);
    const glm::vec4 ink(1.0f, 1.0f, 1.0f, alpha);
    const bool twoLines = !body_.empty();
    const float margin = 30.0f * s;
    // On a 1920 x 1080 window s is 0.5625, the smaller ratio, so a two-line banner is about 141
    // pixels high.
    const float height = (twoLines ? 250.0f : 120.0f) * s;
    Gui::SetDepth(-100);  // in front of every screen
    Gui::DrawRect({margin, margin, w - 2.0f * margin, height}, panel, 28.0f * s);
    Gui::DrawText(
        {margin + 30.0f * s, margin + 18.0f * s, w - 2.0f * margin - 60.0f * s, 80.0f * s}, title_,
        54.0f * s, ink, twoLines ? engine::TextAlign::Left : engine::TextAlign::Center, true);
    if (twoLines)
        Gui::DrawText(
            {margin + 30.0f * s, margin + 100.0f * s, w - 2.0f * margin - 60.0f * s, 140.0f * s},
            body_, 38.0f * s, ink, engine::TextAlign::Left, false, true);
    // Puts the depth back, so that what is drawn next does not land in front as well.
    Gui::SetDepth(0);
}

}  // namespace game
