/*
 * Scales the rig's look input and derives the robot's aiming yaw from the rig's angle.
 */
#include "game/vehicle/RobotOrbitCamera.h"

using namespace engine;

void RobotOrbitCamera::describe(TypeInfo<RobotOrbitCamera>& t) {
    describeRig(t);
    t.field("X_Smooth", &RobotOrbitCamera::X_Smooth).field("CamYRotation", &RobotOrbitCamera::CamYRotation);
}

Vec2 RobotOrbitCamera::lookInput() const {
    const Vec2 look = OrbitCameraRig::lookInput();
    return {look.x * X_Smooth, look.y * X_Smooth / 3};
}

void RobotOrbitCamera::update() {
    OrbitCameraRig::update();
    // The base update runs first, so this uses the current angle: 30 gives a yaw of 210.
    CamYRotation = angleAxis(lookAngle() + 180, kUp);
}
