/*
 * Drives the registered animation components from two engine hooks, the physics step and the end
 * of the frame's updates. Components add themselves when enabled and remove themselves when
 * disabled. Each pass walks a copy of the list, because clip events and callbacks run inside it
 * and may change the list itself.
 */
#include "platform/anim/anim_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/parameter_rotation.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

namespace engine {

// Throws rather than returning null, so callers such as onEnable() can use the result unchecked.
AnimSystem& AnimSystem::of(Engine& engine) {
    if (auto* s = engine.system<AnimSystem>()) return *s;
    throw std::logic_error(
        "an animation or animator in an engine without animation: wire the engine "
        "with installEngineSystems (app/platform_setup.h) first");
}

void AnimSystem::remove(Animation& a) {
    std::erase(animations_, &a);
    // A component removed in the middle of a pass is blanked in the copy too, so the walk skips it
    // instead of calling a component that is off or gone. One added during a pass waits for the
    // next.
    std::replace(animationWalk_.begin(), animationWalk_.end(), &a, static_cast<Animation*>(nullptr));
}

void AnimSystem::remove(Animator& a) {
    std::erase(animators_, &a);
    std::replace(animatorWalk_.begin(), animatorWalk_.end(), &a, static_cast<Animator*>(nullptr));
}

void AnimSystem::fixedStep(float dt) {
    animatorWalk_.assign(animators_.begin(), animators_.end());
    for (Animator* a : animatorWalk_)
        if (a && a->updateMode == 1) a->evaluate(dt);
}

void AnimSystem::afterUpdate() {
    const float dt = Time::deltaTime();
    // Animations go before animators, so where both pose the same object in this pass the
    // animator's write stands.
    animationWalk_.assign(animations_.begin(), animations_.end());
    for (Animation* a : animationWalk_)
        if (a) a->advance(dt);
    animatorWalk_.assign(animators_.begin(), animators_.end());
    for (Animator* a : animatorWalk_)
        if (a && a->updateMode != 1) a->evaluate(dt);
}

void registerAnimTypes(TypeRegistry& r) {
    // ParameterRotation is registered along with the other two, although AnimSystem keeps no list
    // of it.
    r.component<Animation>("Animation");
    r.component<Animator>("Animator");
    r.component<ParameterRotation>("ParameterRotation");
}

}  // namespace engine
