#pragma once
// Timed sequences: C++20 coroutines that a component starts and the frame loop resumes.
//
//   engine::Sequence Blink(Foo* self) {
//       co_await engine::Seconds(0.5f);    // game time
//       co_await engine::RealSeconds(1);   // wall time
//       co_await engine::NextFrame();
//       co_await engine::EndOfFrame();     // after rendering
//       co_await Other(self);              // runs another sequence to its end
//   }
//
// A sequence has an owner (the component that started it) and dies with it.

#include <exception>
#include <utility>
#include "platform/engine/Coroutine.h"

namespace engine {

class SequenceRunner;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

// What the running sequence waits for; filled in by the awaitables.
struct SequenceWait {
    WaitKind kind = WaitKind::None;
    float until = 0.0f;
    long frame = 0;
    std::coroutine_handle<> resume;
};

class Sequence {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        bool done = false;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (h.promise().continuation)
                    return h.promise().continuation;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().done; }

    // Awaiting a sequence runs it inside the awaiting one and continues when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> handle() const { return handle_; }

  private:
    void Destroy() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// The wait slot of the sequence being resumed right now (set by SequenceRunner).
SequenceWait* CurrentSequenceWait();

struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
