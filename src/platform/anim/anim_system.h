#pragma once
// Plays legacy animations and animators: after the frame's updates (before the due calls and late
// update, so late-update cameras see this frame's poses), and in the physics step for animators that
// move with physics.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"

namespace engine {

class Animation;
class Animator;
class TypeRegistry;

class AnimSystem : public EngineSystem {
public:
    static AnimSystem& of(Engine& engine);

    void fixedStep(float dt) override;
    void afterUpdate() override;

    void add(Animation& a) { animations_.push_back(&a); }
    void remove(Animation& a);
    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);

private:
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    std::vector<Animation*> animationWalk_;  // copies: an event may switch animations on or off
    std::vector<Animator*> animatorWalk_;
};

// Animation and Animator.
void registerAnimTypes(TypeRegistry& registry);

}  // namespace engine
