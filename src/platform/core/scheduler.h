#pragma once
// Delayed and repeated calls by name, and routines. Calls do not drift: a repeating call adds its
// period to its previous due time. A call requested while due calls are being run waits for the
// next frame. Routines resume in the order they were started.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace engine {

class Component;
struct OpDesc;

class Scheduler {
public:
    void invoke(Component& owner, const OpDesc& op, double due, double period);
    void cancel(const Component& owner, std::string_view op);  // empty op: every call of the owner
    bool isInvoking(const Component& owner, std::string_view op) const;
    void runDueCalls(double now);
    size_t pendingCalls() const;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    // Resumes what is due in this phase of the frame.
    void resumeRoutines(uint64_t frame, double gameTime, double realTime);
    void resumeEndOfFrame(uint64_t frame);
    size_t runningRoutines() const;
    ~Scheduler();

private:
    struct Call {
        Component* owner;
        std::weak_ptr<const char> life;
        const OpDesc* op;
        double due;
        double period;  // < 0: once
        uint64_t order;
        bool cancelled = false;
        bool ran = false;
    };
    struct Later {
        bool operator()(const std::shared_ptr<Call>& a, const std::shared_ptr<Call>& b) const {
            return a->due != b->due ? a->due > b->due : a->order > b->order;
        }
    };
    struct Entry {
        RoutineHandle id;
        Component* owner;
        std::coroutine_handle<Routine::promise_type> handle;
        bool stopped = false;
        bool running = false;
    };
    void resume(Entry& e);
    bool ready(const Entry& e, uint64_t frame, double gameTime, double realTime) const;
    bool alive(RoutineHandle id) const;
    void sweep();

    std::vector<std::shared_ptr<Call>> heap_;
    std::vector<std::shared_ptr<Call>> walk_;  // the due calls being run now
    uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<Entry>> routines_;
    RoutineHandle nextRoutine_ = 1;
    bool dirty_ = false;
};

}  // namespace engine
