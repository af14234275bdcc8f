#pragma once
// The robot on foot: a walking character that also aims (animator bool "Aim"), turns with its own
// stick while aimed or spraying and then swings round to face the orbit camera's yaw, and plays its
// shot and muzzle-flash hooks.
//
// Scene fields (besides the walking character's):
//   TPSCamera   the object carrying the robot's RobotOrbitCamera
//   FpsCamera   the aiming camera object
//   Flash       the muzzle flash, shown for a tenth of a second by Shoot
//   lookatbool  face the camera's yaw each frame (set while aimed)
#include "platform/character/walking_character.h"
#include "platform/core/reflection.h"

class RobotOrbitCamera;

class RobotCharacter : public engine::WalkingCharacter {
public:
    static void describe(engine::TypeInfo<RobotCharacter>& t);

    engine::Ref<engine::GameObject> TPSCamera;
    engine::Ref<engine::GameObject> FpsCamera;
    engine::Ref<engine::GameObject> Flash;
    bool lookatbool = false;

    void update() override;

    void AimStraight(bool b);
    void ShotABulletAnim();
    void ShotABulletAnimContinue(bool b);
    void Shoot();
    void FlashOff();
    void Booloff();
    void Jumping();

protected:
    void applyTurn() override;

private:
    RobotOrbitCamera* orbit() const;
};
