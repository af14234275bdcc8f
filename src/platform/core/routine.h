#pragma once
// Step-wise routines as C++20 coroutines. A routine function returns `Routine` and waits with
// `co_await WaitSeconds{2}` (game time), `WaitRealSeconds{2}`, `EndOfFrame{}`, `NextFrame{}`,
// `WaitUntil{predicate}` (checked each frame after update; resumes in the frame after it first holds)
// or another `Routine` (resumes once that one has finished). Keep other temporaries with destructors
// out of a co_await expression (see WaitUntil). Routines resume on the main thread,
// after the frame's update and due calls, in the order they were started.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, EndOfFrame, NextFrame, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;         // game or real time at which a timed wait is over
    uint64_t sinceFrame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    uint64_t routine = 0;  // awaited routine
};

struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct EndOfFrame {};
struct NextFrame {};
// g++ 12 mishandles temporaries with destructors inside a co_await expression (an awaited one is
// destroyed twice, a lambda's captures are never released). So this awaitable has no destructor (the
// awaiting routine takes the predicate over), and the predicate is always a named local:
//   auto done = [request] { return request->isDone(); };
//   co_await WaitUntil{done};
struct WaitUntil {
    template <class F>
    explicit WaitUntil(const F& predicate) : ready(new std::function<bool()>(predicate)) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;
    std::function<bool()>* ready;
};

class Routine;

using RoutineHandle = uint64_t;  // 0 is none

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Component* owner = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil&& w);
        std::suspend_always await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
