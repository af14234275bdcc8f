/*
 * Looks up a binding's target, component and operation by name each time it is checked or called,
 * so it follows changes made to the scene in between. resolve does the lookup and the argument
 * conversion; check stops there, while call goes on to run what was found.
 */
#include "platform/ui/op_binding.h"

#include <fmt/format.h>

namespace engine {

void OpBinding::describe(TypeInfo<OpBinding>& t) {
    t.field("target", &OpBinding::target);
    t.field("component", &OpBinding::component);
    t.field("op", &OpBinding::op);
    t.field("argument", &OpBinding::argument);
}

namespace {
bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}
}  // namespace

bool OpBinding::resolve(Component** component, const OpDesc** opDesc, OpArg* arg, std::string* error) const {
    GameObject* object = target.get();
    if (!object) return fail(error, fmt::format("the target of '{}' is missing", op));
    // GameObject is not in the component list, so it is handled before the search. Success with a
    // null component tells call to use setActive; opDesc and arg are left untouched.
    if (this->component == "GameObject") {
        if (op != "SetActive" || !argument.is_boolean())
            return fail(error,
                        fmt::format("GameObject offers only SetActive with true or false, not '{}'", op));
        *component = nullptr;
        return true;
    }
    for (auto& c : object->components()) {
        // The first component with this type name decides: if it lacks the operation or cannot
        // take the argument, the search ends there.
        if (c->typeName() != this->component) continue;
        const OpDesc* found = c->type()->op(op);
        if (!found) return fail(error, fmt::format("{} has no operation '{}'", this->component, op));
        OpArg value;
        if (!opArgFromJson(argument, found->arg, value))
            return fail(error, fmt::format("{}.{} cannot take the argument {}", this->component, op,
                                           argument.dump()));
        *component = c.get();
        *opDesc = found;
        *arg = std::move(value);
        return true;
    }
    return fail(error, fmt::format("'{}' has no {} component", object->path(), this->component));
}

bool OpBinding::check(std::string* error) const {
    Component* c = nullptr;
    const OpDesc* o = nullptr;
    OpArg a;
    return resolve(&c, &o, &a, error);
}

bool OpBinding::call(std::string* error) const {
    Component* c = nullptr;
    const OpDesc* o = nullptr;
    OpArg a;
    if (!resolve(&c, &o, &a, error)) return false;
    // Null after a successful resolve means SetActive, whose argument is already known to be a
    // boolean.
    if (!c) {
        target->setActive(argument.get<bool>());
        return true;
    }
    if (!callOp(*c, *o, a)) return fail(error, fmt::format("{}.{} failed", component, op));
    return true;
}

}  // namespace engine
