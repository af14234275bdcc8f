#pragma once
// Callbacks of platform SDKs, queued and run later on the main thread: never inside the call that
// caused them. Callbacks queued while the queue runs wait for the next run.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class CallbackQueue {
public:
    void post(std::function<void()> callback) { pending_.push_back(std::move(callback)); }
    void run() {
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& callback : due) callback();
    }
    bool empty() const { return pending_.empty(); }

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
