#include "session/TutorialPage.h"

#include <fmt/format.h>

#include "core/CoreAudio.h"
#include "core/EventManager.h"
#include "core/SceneBinder.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/UIController.h"

namespace game {

EventListener TutorialPage::Listener() {
    return EventListener::Of(this, &TutorialPage::OnEventInvoke);
}

void TutorialPage::Initialize(const std::string& ActionName, int RepeatCount,
                              const std::string& MainTextID) {
    actionName_ = ActionName;
    textId_ = MainTextID;
    amountEventRepeat_ = RepeatCount;
    if (mainText)
        mainText->SetText(AutoLang::getText(LangGroupConstants::Tutorial, MainTextID));
    if (!actionName_.empty()) {
        EventManager::StartListening(actionName_, Listener());
        listening_ = true;
    }
}

void TutorialPage::Start() {
    if (SceneBinder* binder = SceneBinder::instance())
        uiController = dynamic_cast<UIController*>(binder->uIController());
    // The game stops while the page is read.
    if (UIController* ui = uiController.get())
        ui->SetPause(true);
    PlacePointers();
    engine::Log::Info("Tutorial page {} opened at frame {}", textId_, engine::Time::frameCount());
}

void TutorialPage::PlacePointers() {
    engine::Canvas* canvas = nullptr;
    if (auto* rt = node()->GetComponentInParent<engine::RectTransform>())
        canvas = rt->canvas();
    if (!canvas)
        canvas = node()->GetComponentInParent<engine::Canvas>();
    for (Pointer& p : pointers) {
        engine::Node* arrow = p.arrow.get();
        if (!arrow)
            continue;
        arrow->SetActive(false);
        if (!canvas)
            continue;
        // The control in use: of the nodes of that name, the first one shown.
        engine::Node* target = nullptr;
        canvas->Walk([&](const engine::UiVisit& v) {
            if (!target && v.node->name() == p.target && v.node->activeInHierarchy())
                target = v.node;
            return !target;
        });
        if (!target)
            continue;
        const engine::UiRect r = canvas->ScreenRectOf(target);
        const glm::vec2 top =
            canvas->ScreenToCanvas({r.x + r.width * 0.5f, r.y + r.height}) - canvas->rect().min();
        // Tip down, just above the control; it swells about its tip.
        auto* rt = engine::RectTransform::Of(arrow);
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->pivot = {0.5f, 0.0f};
        rt->anchoredPosition = {top.x, top.y + 12.0f};
        arrow->SetActive(true);
    }
}

void TutorialPage::SetProgress(int page, int pages) {
    if (progressText)
        progressText->SetText(fmt::format("{} / {}", page, pages));
}

void TutorialPage::OkBtn() {
    if (confirmed_)
        return;
    confirmed_ = true;
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    engine::Log::Info("Tutorial page {} confirmed at frame {}", textId_,
                      engine::Time::frameCount());
    if (UIController* ui = uiController.get())
        ui->SetPause(false);
    // The visuals go; the page stays and keeps counting.
    for (engine::Node* child : node()->children())
        child->SetActive(false);
    if (actionName_.empty() || amountEventRepeat_ == 0)
        OnEventInvoke(this, {});
}

void TutorialPage::OnEventInvoke(engine::Object* /*sender*/, const EventArgs& /*e*/) {
    if (completing_)
        return;
    ++currentEventRepeat_;
    if (currentEventRepeat_ < amountEventRepeat_)
        return;
    StopListeningToAction();
    completing_ = true;
    StartSequence(DelayedComplete(executionDelay));
}

bool TutorialPage::Paused() const {
    const UIController* ui = uiController.get();
    return ui && ui->Pause();
}

engine::Sequence TutorialPage::DelayedComplete(float delay) {
    if (delay > 0.0f)
        co_await engine::RealSeconds(delay);
    if (!Paused()) {
        Complete();
        co_return;
    }
    // A pause (the pause menu, the next page, the game over) holds the page back; once play
    // runs again the player gets one more second.
    while (Paused())
        co_await engine::NextFrame();
    co_await engine::RealSeconds(1.0f);
    Complete();
}

void TutorialPage::Complete() {
    if (completed_)
        return;
    completed_ = true;
    engine::Log::Info("Tutorial page {} completed at frame {}", textId_,
                      engine::Time::frameCount());
    // The listener shows the next page, which removes this one: nothing of the page is used
    // after this call.
    TutorialComplete.Invoke(this, {});
}

void TutorialPage::StopListeningToAction() {
    if (!listening_)
        return;
    listening_ = false;
    EventManager::StopListening(actionName_, Listener());
}

void TutorialPage::OnDisable() {
    StopListeningToAction();
}

}  // namespace game
