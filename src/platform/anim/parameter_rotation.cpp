/*
 * Caches the sibling animator and the target's starting rotation once, then rebuilds the rotation
 * from that stored pose on every late update, so turns never accumulate.
 */
#include "platform/anim/parameter_rotation.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace engine {

void ParameterRotation::describe(TypeInfo<ParameterRotation>& t) {
    t.field("parameter", &ParameterRotation::parameter)
        .field("target", &ParameterRotation::target)
        .field("axis", &ParameterRotation::axis)
        .field("degrees", &ParameterRotation::degrees);
}

void ParameterRotation::start() {
    animator_ = gameObject().getComponent<Animator>();
    if (!target) target = &gameObject();
    rest_ = target->transform().localRotation();
}

void ParameterRotation::lateUpdate() {
    GameObject* t = target.get();
    if (!animator_ || !t) return;
    const float amount = std::clamp(animator_->getFloat(parameter), -1.0f, 1.0f);
    // With degrees at 10, a parameter of -0.5 gives -5 degrees and 3 is clamped to give 10.
    t->transform().setLocalRotation(rest_ * angleAxis(amount * degrees, normalized(axis)));
}

}  // namespace engine
