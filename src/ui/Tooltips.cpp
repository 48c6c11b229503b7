/*
 * Puts short text messages on screen in numbered rows and takes them down after a delay. A static
 * call reaches the current instance, which picks a row, copies the template, records the copy in
 * shown_ and starts a timer for it. Timer and row eviction both end in the same closing step, and
 * dead entries are dropped from shown_ only when it is next counted.
 */
#include "ui/Tooltips.h"

#include <algorithm>

#include "core/SceneBinder.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void Tooltips::Say(const std::string& text, float time) {
    if (Tooltips* t = Instance()) {
        t->Show(text, time);
        return;
    }
    engine::Log::Info("Tooltip (no message area in this scene): {}", text);
}

void Tooltips::Load() {
    instance_ = this;
    if (!CanvasObj)
        if (SceneBinder* binder = SceneBinder::instance())
            if (PlaySession* session = binder->uIController())
                CanvasObj = session->FloatingTextParent();
}

void Tooltips::OnDestroy() {
    // A newer instance may already have registered itself, so only the current one clears the
    // reference.
    if (instance_.get() == this)
        instance_.reset();
}

int Tooltips::shownCount() {
    std::erase_if(shown_, [](const Shown& s) { return !s.node; });
    return static_cast<int>(shown_.size());
}

int Tooltips::FreeRow() {
    // Called for its side effect: entries whose node is gone are erased before rows are compared.
    shownCount();
    for (int row = 0; row < std::max(1, rows); ++row)
        if (std::none_of(shown_.begin(), shown_.end(),
                         [row](const Shown& s) { return s.row == row && !s.closing; }))
            return row;
    // Every row is taken: the oldest message gives its row up.
    Shown& oldest =
        *std::find_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.closing; });
    // Entries are appended in order, so the first one not closing is the oldest. One must exist,
    // since at least one row is checked and each was found occupied.
    oldest.closing = true;
    Close(oldest.node.get());
    return oldest.row;
}

void Tooltips::Close(engine::Node* message) {
    if (!message)
        return;
    if (auto* anim = message->GetComponent<engine::Animator>())
        anim->SetBool("Start", true);
    else
        engine::Destroy(message);
}

void Tooltips::Show(const std::string& text, float time) {
    engine::Log::Info("Tooltip: {}", text);
    if (!MSGPrefab || !CanvasObj) {
        engine::Log::Warning("Tooltips: no message template or canvas; the message is not shown");
        return;
    }
    const int row = FreeRow();
    engine::Node* message = engine::Instantiate(MSGPrefab, CanvasObj.get());
    // With rowHeight 110, row 0 keeps the template's position and row 1 sits 110 lower.
    if (auto* rt = message->GetComponent<engine::RectTransform>())
        rt->anchoredPosition.y -= rowHeight * static_cast<float>(row);
    if (message->childCount() > 0)
        if (auto* label = message->child(0)->GetComponent<engine::Text>())
            label->SetText(text);
    if (auto* anim = message->GetComponent<engine::Animator>())
        anim->AddEventListener(kClosedEvent, [m = engine::Ref<engine::Node>(message)] {
            if (m)
                engine::Destroy(m.get());
        });
    shown_.push_back({message, row});
    StartSequence(CloseAfter(message, time));
}

engine::Sequence Tooltips::CloseAfter(engine::Ref<engine::Node> message, float time) {
    co_await engine::Seconds(time);
    for (Shown& s : shown_)
        if (s.node == message)
            s.closing = true;
    // The node may have been removed during the wait; Close ignores null.
    Close(message.get());
}

}  // namespace game
