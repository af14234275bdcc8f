#pragma once
// A wheel as a ray-cast suspension with a tyre: it pushes the nearest body above it and never
// collides as a shape. The ray starts at the wheel centre with the suspension fully compressed and
// reaches down (along the wheel object's -up) by the suspension distance plus the radius.
//
// Scene fields:
//   mass                    kilograms; how fast a wheel in the air spins up
//   radius                  metres
//   wheelDampingRate        spin lost per second by a wheel in the air, radians per second
//   suspensionDistance      metres of travel
//   forceAppPointDistance   metres above the contact where the wheel pushes; near the centre of mass
//                           the truck leans less in corners
//   center                  wheel centre at full compression, in the wheel object's space
//   suspensionSpring        spring (N/m), damper (N s/m), targetPosition (0 full extension .. 1 full
//                           compression: where the spring rests)
//   forwardFriction, sidewaysFriction  grip (friction coefficient while holding), slideGrip (once
//                           sliding), stiffness (multiplies both)
//   motorTorque, brakeTorque  N m; steerAngle degrees about the wheel's up, positive to the right
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class Rigidbody;
class Collider;
class PhysicsSystem;

struct SuspensionSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0;
    static void describe(TypeInfo<SuspensionSpring>& t);
};

struct TyreFriction {
    float grip = 1.2f;
    float slideGrip = 0.9f;
    float stiffness = 1;
    static void describe(TypeInfo<TyreFriction>& t);
};

struct WheelHit {
    Vec3 point{0};
    Vec3 normal{0};
    float force = 0;         // suspension force, N
    float forwardSlip = 0;   // m/s of tread against the ground
    float sidewaysSlip = 0;  // m/s sideways
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    static void describe(TypeInfo<WheelCollider>& t);

    float mass = 20;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0;
    Vec3 center{0};
    SuspensionSpring suspensionSpring;
    TyreFriction forwardFriction;
    TyreFriction sidewaysFriction;
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    float rpm() const;
    bool isSliding() const { return sliding_; }
    // Where the wheel mesh goes: centre on the suspension, turned by steering and rolled by its spin.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    bool grounded_ = false;
    bool sliding_ = false;
    bool locked_ = false;
    float compression_ = 0;
    float spinAngle_ = 0;
    float angularVelocity_ = 0;
    WheelHit hit_;
};

}  // namespace engine
