/*
 * Passes a component's requests on to the engine that owns its game object. Calls by name are
 * first looked up among the operations of the component's type, then given to the scheduler with
 * an absolute due time; routines go to the same scheduler with the component as owner. These
 * requests go through object_, so it must be set first.
 */
#include "platform/core/component.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the engine is told, because Engine::refresh reads the flag to decide whether
    // onEnable or onDisable runs, inside this call.
    enabled_ = on;
    object_->engine().componentEnabledChanged(*this);
}

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ ? type_->name : unnamed;
}

namespace {
const OpDesc* findCallable(const Component& c, std::string_view op, const char* what) {
    const OpDesc* desc = c.type() ? c.type()->op(op) : nullptr;
    // No type, an unknown name or an operation that takes an argument: each is logged and gives
    // null, so nothing is scheduled.
    if (!desc || desc->arg != OpArgKind::None) {
        Log::error(fmt::format("{}: {} on '{}' has no operation '{}' without arguments", what, c.typeName(),
                               c.gameObject().path(), op));
        return nullptr;
    }
    return desc;
}
}  // namespace

void Component::invoke(std::string_view op, float delay) {
    if (const OpDesc* desc = findCallable(*this, op, "invoke")) {
        auto& e = object_->engine();
        // At game time 10 a delay of 2 is due at 12; -1 stands where invokeRepeating passes its
        // period.
        e.scheduler().invoke(*this, *desc, e.timeState().time + delay, -1);
    }
}

void Component::invokeRepeating(std::string_view op, float delay, float period) {
    if (const OpDesc* desc = findCallable(*this, op, "invokeRepeating")) {
        auto& e = object_->engine();
        e.scheduler().invoke(*this, *desc, e.timeState().time + delay, period);
    }
}

void Component::cancelInvoke(std::string_view op) {
    object_->engine().scheduler().cancel(*this, op);
}
void Component::cancelInvoke() {
    object_->engine().scheduler().cancel(*this, {});
}
bool Component::isInvoking(std::string_view op) const {
    return object_->engine().scheduler().isInvoking(*this, op);
}

// A disabled component on an active object can still start routines; a refusal returns 0.
RoutineHandle Component::startRoutine(Routine routine) {
    // Engines refuse routines on inactive objects: they could never be stopped by deactivation.
    if (!object_->activeInHierarchy() || destroyRequested()) {
        Log::error(fmt::format("routine not started: '{}' is inactive", object_->path()));
        return 0;
    }
    return object_->engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    object_->engine().scheduler().stop(handle);
}
void Component::stopAllRoutines() {
    object_->engine().scheduler().stopAll(*this);
}

}  // namespace engine
