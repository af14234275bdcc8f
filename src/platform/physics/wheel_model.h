#pragma once
// Internal to the physics folder: the ray-cast suspension and tyre model behind WheelCollider.
//
// One call per wheel per fixed step, before the world steps. The suspension is a spring and damper along
// the wheel's up axis; the tyre turns motor and brake torque into a force along the ground and resists
// sliding sideways. Both tyre forces share one friction budget (grip times load): asking for more than
// that makes the tyre slide, and a sliding tyre holds less (its sliding grip), which is what lets a
// hand-braked truck swing its tail out and catch it again.
//
// The wheels of one chassis are solved together, a few rounds of impulses with running totals kept
// inside each tyre's limits, so four wheels share the work of stopping a slide instead of each doing all
// of it (and the first wheel in the list does not steer the truck).
#include <btBulletDynamicsCommon.h>

#include <span>

#include "platform/physics/wheel_collider.h"

namespace engine {

// Spring force = spring * (compression - targetPosition * travel) + damper * compression speed.
struct WheelInputs {
    btVector3 origin;   // wheel centre at full compression, world
    btVector3 up;       // suspension axis, world, unit
    btVector3 forward;  // rolling direction after steering, world, unit
    float radius = 0.5f;
    float mass = 20;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0;  // metres above the contact where the forces act
    float dampingRate = 0.25f;        // spin damping of the free wheel
    SuspensionSpring spring;
    TyreFriction forwardFriction;
    TyreFriction sidewaysFriction;
    float motorTorque = 0;  // N m, positive drives forward
    float brakeTorque = 0;  // N m, at least 0
};

struct WheelState {
    bool grounded = false;
    float compression = 0;      // metres into the travel, 0 = fully extended
    float spinAngle = 0;        // degrees about the axle, for the wheel mesh
    float angularVelocity = 0;  // radians per second about the axle
    float suspensionForce = 0;  // N, last step
    float forwardSlip = 0;      // m/s the tread moves against the ground
    float sidewaysSlip = 0;     // m/s the contact slides sideways
    bool sliding = false;       // sideways
    bool locked = false;        // the brake holds the wheel while the truck still moves
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    const btCollisionObject* ground = nullptr;
};

inline constexpr int kMaxWheelsPerBody = 16;

// Steps every wheel of one chassis; inputs and states pair up by index.
void stepWheels(btCollisionWorld& world, btRigidBody& chassis, std::span<const WheelInputs> in,
                std::span<WheelState> state, float dt);

// Wheel centre for the pose of the wheel mesh.
inline btVector3 wheelCentre(const WheelInputs& in, const WheelState& state) {
    return in.origin - in.up * (in.suspensionDistance - state.compression);
}

}  // namespace engine
