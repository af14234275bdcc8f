#pragma once
// Work moved off the main thread (decoding a picture, parsing a large document). The work runs on a
// thread of its own and owns everything it touches; the main thread takes the result once isDone() is
// true, from a system's poll or a routine's wait, so results are always taken on the main thread. A
// task nobody holds any more finishes and is then dropped. In lockstep the work is done inside start(),
// so its result is there on the same frame however busy the machine is.
#include <atomic>
#include <cassert>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/lockstep.h"

namespace engine {

template <class R>
class BackgroundTask {
public:
    static std::shared_ptr<BackgroundTask> start(std::function<R()> work) {
        auto task = std::make_shared<BackgroundTask>();
        if (lockstep()) {
            task->result_ = work();
            task->done_.store(true, std::memory_order_release);
            return task;
        }
        std::thread([task, work = std::move(work)] {
            task->result_ = work();
            task->done_.store(true, std::memory_order_release);
            task->done_.notify_all();
        }).detach();
        return task;
    }

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Blocks until the work is done, for a caller that cannot go on without its result.
    void wait() const { done_.wait(false, std::memory_order_acquire); }
    R& result() {
        assert(isDone() && "the result is taken only once the work is done");
        return result_;
    }

private:
    std::atomic<bool> done_{false};
    R result_{};
};

}  // namespace engine
