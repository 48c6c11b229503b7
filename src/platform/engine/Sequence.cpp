/*
 * Connects awaitables to the frame loop: whoever resumes a sequence first sets the current wait
 * slot, and the awaitable fills it with the coroutine to continue and the condition to wait for.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
thread_local SequenceWait* g_current = nullptr;

SequenceWait* Slot(std::coroutine_handle<> h) {
    SequenceWait* w = g_current;
    if (!w) {
        // Awaited outside a started sequence: nobody would resume it.
        Log::Error("A timed sequence was awaited without being started; it will not resume");
        // A throwaway slot lets the callers write their fields without a null check; the
        // coroutine's handle is not stored in it.
        static SequenceWait dummy;
        return &dummy;
    }
    w->resume = h;
    return w;
}
}  // namespace

SequenceWait* CurrentSequenceWait() {
    return g_current;
}

void SetCurrentSequenceWait(SequenceWait* wait) {
    g_current = wait;
}

void Seconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    SequenceWait* w = Slot(h);
    w->kind = WaitKind::Seconds;
    // An absolute time: awaiting 0.5 seconds at time 10 stores 10.5.
    w->until = Time::time() + seconds;
}

void RealSeconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    SequenceWait* w = Slot(h);
    w->kind = WaitKind::RealSeconds;
    w->until = Time::realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const noexcept {
    SequenceWait* w = Slot(h);
    w->kind = WaitKind::NextFrame;
    // Stores the frame of the wait itself, not the one to resume in.
    w->frame = Time::frameCount();
}

void EndOfFrame::await_suspend(std::coroutine_handle<> h) const noexcept {
    SequenceWait* w = Slot(h);
    w->kind = WaitKind::EndOfFrame;
    w->frame = Time::frameCount();
}

}  // namespace engine
