#pragma once
// The robot's orbiting camera rig. Look input is scaled by X_Smooth (the robot halves it while aimed)
// and the vertical look by a further third; CamYRotation is the yaw the robot faces while aiming,
// half a turn from the rig's look angle because the rig's camera looks back across the pivot.
// Where a solid (the truck, a wall, a lamp post) stands between the robot's head and the camera's
// place, the camera comes in along that line to half a metre short of it, and no nearer to anything
// beside the line than its near plane needs.
//
// Scene fields (besides the orbit rig's):
//   X_Smooth      look-input scale
//   CamYRotation  set each frame
#include "platform/character/orbit_camera_rig.h"
#include "platform/core/reflection.h"

class RobotOrbitCamera : public engine::OrbitCameraRig {
public:
    static void describe(engine::TypeInfo<RobotOrbitCamera>& t);

    float X_Smooth = 5;
    engine::Quat CamYRotation{1, 0, 0, 0};

    void update() override;
    void lateUpdate() override;
    // Puts the camera behind the robot, looking the way it faces.
    void lookAlong(float heading) { snapTo(heading + 180); }

protected:
    engine::Vec2 lookInput() const override;

private:
    void holdOffSolids();
    engine::Vec3 restPlace_{0};  // the camera's place on the pivot as the scene sets it
    bool restKnown_ = false;
};
