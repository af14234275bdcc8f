#pragma once
// A smoothed follower for scene cameras: eases to its target's position and turns to look along the
// target's heading.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class FollowTargetCamera : public engine::Component {
public:
    static void describe(engine::TypeInfo<FollowTargetCamera>& t);

    engine::Ref<engine::GameObject> Target;
    float PositionFolowForce = 5;  // position easing rate, per second
    float RotationFolowForce = 5;  // rotation easing rate, per second

    void fixedUpdate() override;
    void AssignTarget(engine::GameObject* target) { Target = target; }
};
