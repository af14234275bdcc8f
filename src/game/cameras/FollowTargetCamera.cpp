/*
 * Closes part of the gap to the target's position and heading on each fixed step, and stays still
 * while there is no target.
 */
#include "game/cameras/FollowTargetCamera.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;

void FollowTargetCamera::describe(TypeInfo<FollowTargetCamera>& t) {
    t.field("Target", &FollowTargetCamera::Target)
        .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

void FollowTargetCamera::fixedUpdate() {
    GameObject* target = Target.get();
    if (!target) return;
    float dt = Time::deltaTime();
    Transform& self = transform();
    const Transform& t = target->transform();
    // At rate 5 and a step of 0.02 s, a tenth of the remaining distance is covered. The clamp
    // stops a long step from overshooting the target.
    self.setPosition(lerp(self.position(), t.position(), clamp01(PositionFolowForce * dt)));
    Vec3 heading = t.forward();
    // Dropping the vertical part keeps the view level on slopes. A target pointing straight up or
    // down leaves no heading at all, hence the fallback to kForward.
    heading.y = 0;
    heading = normalized(heading);
    if (heading == Vec3(0)) heading = kForward;
    self.setRotation(slerp(self.rotation(), lookRotation(heading), RotationFolowForce * dt));
}
