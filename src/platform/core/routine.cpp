/*
 * Turns each kind of co_await into a WaitState on the routine's promise and then suspends; nothing
 * here resumes a routine, the stored state only says what it waits for. An exception leaving a
 * routine is logged and ends that routine alone.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// Starts from a fresh state so no deadline, predicate or routine number of an earlier wait
// lingers. Callers fill in their own part afterwards.
WaitState begin(WaitKind kind) {
    WaitState w;
    w.kind = kind;
    w.sinceFrame = Engine::current().timeState().frameCount;
    return w;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled to learn its type; the handlers below keep it from
        // reaching whoever resumed the routine.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = begin(WaitKind::GameSeconds);
    // Stored as a point in time: waiting 2 seconds at time 10 gives 12.
    wait.until = Engine::current().timeState().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = begin(WaitKind::RealSeconds);
    wait.until = Engine::current().timeState().realtime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = begin(WaitKind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = begin(WaitKind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil&& w) {
    wait = begin(WaitKind::Until);
    // Ownership ends here: the predicate moves into the promise and its heap holder is freed, as
    // WaitUntil has no destructor to do it.
    wait.predicate = std::move(*w.ready);
    delete w.ready;
    w.ready = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = begin(WaitKind::Routine);
    // The nested routine runs under the same owner and is awaited by its handle. Without an owner
    // it is not started and the handle is 0.
    wait.routine = owner ? owner->startRoutine(std::move(nested)) : 0;
    return {};
}

}  // namespace engine
