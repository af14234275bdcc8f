#pragma once
// The wheeled-car controller: four wheel colliders (front pair 0 and 1 steer, rear pair 2 and 3 take
// the hand brake) on the body of its own object. Move() is called once per physics step with the
// player's inputs; each step it also puts the wheel meshes where the wheels are.
//
// Scene fields:
//   wheelColliders         the four WheelColliders, front left, front right, rear left, rear right
//   wheelMeshes            the four objects drawn as the wheels, in the same order
//   driveType              0 front, 1 rear, 2 all four wheels driven
//   maxMotorTorque         N m at full throttle, shared by the driven wheels
//   maxSteerAngle          degrees at full lock
//   topSpeed               metres per second; the body's speed is capped here
//   brakeTorque            N m per wheel at full foot brake
//   reverseTorque          N m shared by the driven wheels when backing up
//   maxHandbrakeTorque     N m on each rear wheel at full hand brake
//   steerHelper            0..1: how much of each turn of the body its velocity follows (0 is pure
//                          physics, 1 makes the truck go where it points)
//   downforce              N per m/s of speed pressing the truck onto the road
//   centerOfMassOffset     moves the body's centre of mass from where its colliders put it (metres, truck
//                          frame); a low one keeps a tall truck on its wheels in fast corners
//   ResetBrakeInput        set by the brake button: the next step without hand brake frees the rear wheels
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

class Rigidbody;
class WheelCollider;

class CarController : public Component {
public:
    static void describe(TypeInfo<CarController>& t);

    std::vector<Ref<WheelCollider>> wheelColliders{4};
    std::vector<Ref<GameObject>> wheelMeshes{4};
    int driveType = 2;
    float maxMotorTorque = 4000;
    float maxSteerAngle = 30;
    float topSpeed = 25;
    float brakeTorque = 2500;
    float reverseTorque = 2000;
    float maxHandbrakeTorque = 6000;
    float steerHelper = 0.5f;
    float downforce = 60;
    Vec3 centerOfMassOffset{0, -0.5f, 0};
    bool ResetBrakeInput = false;

    // steering -1..1 (right positive), accel 0..1, footbrake -1..0 (negative brakes or reverses),
    // handbrake 0..1; values outside are clamped.
    void Move(float steering, float accel, float footbrake, float handbrake);

    float currentSpeed() const;  // metres per second
    float currentSteerAngle() const { return steerAngle_; }
    float accelInput() const { return accel_; }
    float brakeInput() const { return brake_; }
    float handbrakeInput() const { return handbrake_; }
    // 0..1 through the current gear, for engine sound.
    float revs() const { return revs_; }
    int gear() const { return gear_; }
    static constexpr int kGears = 5;

    void start() override;
    void fixedUpdate() override;

private:
    void applyDrive(float accel, float footbrake, float forwardSpeed);
    void capSpeed();
    void helpSteer();
    void updateGearAndRevs();
    void placeWheelMeshes();

    Rigidbody* body_ = nullptr;
    float steerAngle_ = 0;
    float accel_ = 0;
    float brake_ = 0;
    float handbrake_ = 0;
    float oldYaw_ = 0;
    bool yawKnown_ = false;
    float revs_ = 0;
    int gear_ = 0;
};

}  // namespace engine
