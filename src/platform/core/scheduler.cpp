/*
 * Runs two kinds of delayed work for components: calls kept in a heap by due time, and coroutines
 * that are resumed once their wait is over. The caller drives it each frame and passes in the
 * frame number and clocks. Component code may cancel, stop or start work in the middle of a walk,
 * so ended entries are first marked and then removed when no walk depends on them.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace engine {

namespace {
// Sums of 1/60 drift by a few ulps; a due time that is that close counts as reached.
constexpr double kTimeSlack = 1e-7;
}  // namespace

void Scheduler::invoke(Component& owner, const OpDesc& op, double due, double period) {
    // The life token is held weakly and tells later whether the owner still exists. The rising
    // order number makes calls with equal due times run in the order they were requested.
    auto call = std::make_shared<Call>(Call{&owner, owner.lifeToken(), &op, due, period, nextOrder_++});
    heap_.push_back(std::move(call));
    // Later compares in reverse, so the standard max-heap keeps the earliest call at the front.
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

// Calls are only marked, since taking one out of the middle would break the heap. walk_ is
// searched too, so a running call can cancel another that is due in the same frame.
void Scheduler::cancel(const Component& owner, std::string_view op) {
    auto matches = [&](const Call& c) { return c.owner == &owner && (op.empty() || c.op->name == op); };
    for (auto& c : heap_)
        if (matches(*c)) c->cancelled = true;
    for (auto& c : walk_)
        if (matches(*c)) c->cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
    auto matches = [&](const Call& c) {
        return !c.cancelled && !c.life.expired() && c.owner == &owner && c.op->name == op;
    };
    for (auto& c : heap_)
        if (matches(*c)) return true;
    // ran is set after the operation returns, so a single call still counts while it is running. A
    // repeating one counts throughout, as it goes back into the heap.
    for (auto& c : walk_)
        if (matches(*c) && (!c->ran || c->period >= 0)) return true;
    return false;
}

size_t Scheduler::pendingCalls() const {
    return static_cast<size_t>(std::count_if(heap_.begin(), heap_.end(),
                                             [](auto& c) { return !c->cancelled && !c->life.expired(); }));
}

// All due calls leave the heap before the first one runs, so a call that requests itself again
// with no delay cannot keep this loop going.
void Scheduler::runDueCalls(double now) {
    walk_.clear();
    while (!heap_.empty() && heap_.front()->due <= now + kTimeSlack) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        walk_.push_back(std::move(heap_.back()));
        heap_.pop_back();
    }
    for (auto& call : walk_) {
        // Tested right before each call, because an earlier one may have cancelled it or destroyed
        // its owner. The owner pointer must not be used once the token has expired.
        if (call->cancelled || call->life.expired()) continue;
        callOp(*call->owner, *call->op, OpArg{});
        call->ran = true;
    }
    for (auto& call : walk_) {
        if (call->period < 0 || call->cancelled || call->life.expired()) continue;
        // A call due at 2.0 with period 0.5 that runs at 2.1 is next due at 2.5, not 2.6. After a
        // long frame it catches up by one run per frame.
        call->due += call->period;
        call->ran = false;
        heap_.push_back(call);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    walk_.clear();
    // Cancelled calls are dropped lazily; rebuild when they dominate so the heap stays small.
    if (heap_.size() > 64) {
        size_t dead = static_cast<size_t>(std::count_if(
            heap_.begin(), heap_.end(), [](auto& c) { return c->cancelled || c->life.expired(); }));
        // Of 70 calls, 36 dead ones trigger the rebuild and 35 do not. Erasing destroys the heap
        // order, hence make_heap.
        if (dead * 2 > heap_.size()) {
            std::erase_if(heap_, [](auto& c) { return c->cancelled || c->life.expired(); });
            std::make_heap(heap_.begin(), heap_.end(), Later{});
        }
    }
}

// Takes over the coroutine and runs it to its first wait at once. An empty routine gives 0, which
// is no routine's id because ids start at 1.
RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return 0;
    handle.promise().owner = &owner;
    auto entry = std::make_unique<Entry>(Entry{nextRoutine_++, &owner, handle});
    Entry& e = *entry;
    routines_.push_back(std::move(entry));
    RoutineHandle id = e.id;
    resume(e);
    return id;
}

// Entries are held by pointer, so e stays valid when the routine starts others and routines_
// grows. A routine stopped while it ran is destroyed here, after it has suspended.
void Scheduler::resume(Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done() || e.stopped) {
        e.handle.destroy();
        e.handle = {};
        e.stopped = true;
        dirty_ = true;
    }
}

void Scheduler::stop(RoutineHandle id) {
    for (auto& e : routines_)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            // A running coroutine's frame must not be destroyed under it; resume does that once
            // control is back.
            if (!e->running) {
                e->handle.destroy();
                e->handle = {};
            }
            dirty_ = true;
        }
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) {
                e->handle.destroy();
                e->handle = {};
            }
            dirty_ = true;
        }
}

bool Scheduler::alive(RoutineHandle id) const {
    for (auto& e : routines_)
        if (e->id == id) return !e->stopped;
    return false;
}

bool Scheduler::ready(const Entry& e, uint64_t frame, double gameTime, double realTime) const {
    // Each wait needs a later frame than the one it began in, so even a wait of 0 seconds lasts
    // one frame.
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::GameSeconds:
            return frame > w.sinceFrame && gameTime + kTimeSlack >= w.until;
        case WaitKind::RealSeconds:
            return frame > w.sinceFrame && realTime + kTimeSlack >= w.until;
        case WaitKind::NextFrame:
            return frame > w.sinceFrame;
        case WaitKind::Until:
            return frame > w.sinceFrame && w.predicate();
        case WaitKind::Routine:
            // An id that has been swept is no longer alive either, so the waiting routine goes on.
            return frame > w.sinceFrame && !alive(w.routine);
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            return false;
    }
    return false;
}

void Scheduler::resumeRoutines(uint64_t frame, double gameTime, double realTime) {
    // Routines started during this walk already ran to their first wait.
    size_t count = routines_.size();
    // Walks by index, as a resumed routine may start another and reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *routines_[i];
        if (e.stopped || !ready(e, frame, gameTime, realTime)) continue;
        resume(e);
    }
    sweep();
}

// Each routine is visited once, so one that waits for the end of the frame again resumes at the
// next call.
void Scheduler::resumeEndOfFrame(uint64_t frame) {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *routines_[i];
        if (e.stopped || e.handle.promise().wait.kind != WaitKind::EndOfFrame) continue;
        resume(e);
    }
    sweep();
}

void Scheduler::sweep() {
    if (!dirty_) return;
    // An entry still running is kept because resume is using it; resume sets dirty_ again when
    // that routine ends.
    std::erase_if(routines_, [](auto& e) { return e->stopped && !e->running; });
    dirty_ = false;
}

size_t Scheduler::runningRoutines() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->stopped; }));
}

Scheduler::~Scheduler() {
    // Handles of ended routines are already empty, so each coroutine frame is destroyed once.
    for (auto& e : routines_)
        if (e->handle) e->handle.destroy();
}

}  // namespace engine
