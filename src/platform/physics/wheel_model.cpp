#include "platform/physics/wheel_model.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kRollingResistance =
    0.015f;                               // share of the load that rolling costs, so a truck coasts to rest
constexpr float kLockedSideGrip = 0.75f;  // a locked tyre keeps this share of its sliding side grip
constexpr int kSolverRounds = 4;
// Past 60 degrees between the suspension and the ground's normal the ray is grazing a face, and the
// stretch would turn any approach into a kick from the damper.
constexpr float kMinSlant = 0.5f;
constexpr float kRadToDeg = 57.29578f;

btVector3 velocityAt(const btRigidBody& body, const btVector3& worldPoint) {
    return body.getVelocityInLocalPoint(worldPoint - body.getCenterOfMassPosition());
}

void push(btRigidBody& chassis, btRigidBody* ground, const btVector3& impulse, const btVector3& at) {
    chassis.applyImpulse(impulse, at - chassis.getCenterOfMassPosition());
    if (ground) {
        ground->activate();
        ground->applyImpulse(-impulse, at - ground->getCenterOfMassPosition());
    }
}

// A wheel in the air spins up under its motor and runs down under its brake and its own damping.
void spinFree(const WheelInputs& in, WheelState& st, float dt) {
    float inertia = std::max(0.5f * in.mass * in.radius * in.radius, 0.01f);
    float w = st.angularVelocity + in.motorTorque / inertia * dt;
    float slowDown = (std::max(in.brakeTorque, 0.0f) / inertia + in.dampingRate) * dt;
    st.angularVelocity = std::abs(w) <= slowDown ? 0.0f : w - std::copysign(slowDown, w);
}

bool probe(btCollisionWorld& world, const btRigidBody& chassis, const WheelInputs& in, RayHit& hit) {
    RayFilter filter;
    filter.ignore = &chassis;
    const float reach = std::max(in.suspensionDistance, 0.0f) + in.radius;
    return castRay(world, in.origin, in.origin - in.up * reach, filter, hit);
}

// What the tyre solve needs of a grounded wheel, fixed for the step.
struct Contact {
    btRigidBody* ground = nullptr;
    btVector3 at, fwd, side;
    float massAlong = 0, massAcross = 0;  // effective chassis mass at the contact in each direction
    float drive = 0, brakeLimit = 0;      // impulses
    float capAlong = 0, capAcross = 0;
    float spring = 0, bump = 0;              // suspension impulses
    float along = 0, across = 0, brake = 0;  // running totals
};

btVector3 relativeVelocity(const btRigidBody& chassis, const btRigidBody* ground, const btVector3& at) {
    btVector3 v = velocityAt(chassis, at);
    if (ground) v -= velocityAt(*ground, at);
    return v;
}

btVector3 relativeVelocity(const btRigidBody& chassis, const Contact& c) {
    return relativeVelocity(chassis, c.ground, c.at);
}

// Ray cast and spring; fills the contact for the tyre solve and returns false when the wheel is in the air.
bool suspend(btCollisionWorld& world, btRigidBody& chassis, const WheelInputs& in, WheelState& st, Contact& c,
             float dt) {
    const float travel = std::max(in.suspensionDistance, 0.0f);
    const float reach = travel + in.radius;
    RayHit ray;
    if (!probe(world, chassis, in, ray)) {
        st.grounded = st.sliding = st.locked = false;
        st.compression = st.suspensionForce = st.forwardSlip = st.sidewaysSlip = 0;
        st.ground = nullptr;
        spinFree(in, st, dt);
        return false;
    }
    const float rawCompression = reach - ray.fraction * reach;
    st.grounded = true;
    st.compression = std::min(rawCompression, travel);
    st.point = ray.point;
    st.normal = ray.normal;
    st.ground = ray.object;

    c.ground = const_cast<btRigidBody*>(btRigidBody::upcast(st.ground));
    if (c.ground && c.ground->getInvMass() == 0) c.ground = nullptr;
    c.at = st.point + in.up * in.forceAppPointDistance;

    // Every wheel's spring is worked out from the velocities before any of them pushes; the pushes come
    // after, so no damper answers another wheel's spring.
    // The damper works on how fast the ray shortens: the contact closing in on the ground along its
    // normal, stretched by the slant of the suspension against that normal. Speed along the suspension
    // axis would count the road speed of a truck tilted on the road (nose down after a landing) as its
    // wheels dropping away, and the damper would then cancel the spring and leave it sitting bottomed out.
    const float slant = std::max(st.normal.dot(in.up), kMinSlant);
    const float compressionSpeed = -relativeVelocity(chassis, c.ground, st.point).dot(st.normal) / slant;
    float force = in.spring.spring * (st.compression - in.spring.targetPosition * travel) +
                  in.spring.damper * compressionSpeed;
    force = std::max(force, 0.0f);
    // Bottomed out: the wheel cannot sink into the ground, so the approach stops outright.
    c.bump = rawCompression > travel && compressionSpeed > 0
                 ? compressionSpeed / chassis.computeImpulseDenominator(st.point, in.up)
                 : 0.0f;
    c.spring = force * dt;
    force += c.bump / dt;
    st.suspensionForce = force;

    const btVector3& n = st.normal;
    c.fwd = in.forward - n * in.forward.dot(n);
    c.fwd = c.fwd.length2() < 1e-8f ? in.forward : c.fwd.normalized();
    c.side = n.cross(c.fwd).normalized();
    c.massAlong = 1 / chassis.computeImpulseDenominator(c.at, c.fwd);
    c.massAcross = 1 / chassis.computeImpulseDenominator(c.at, c.side);

    const float perLoad = force * dt;
    const TyreFriction& ff = in.forwardFriction;
    const TyreFriction& sf = in.sidewaysFriction;
    c.capAlong = (st.locked ? ff.slideGrip : ff.grip) * ff.stiffness * perLoad;
    c.capAcross = (st.sliding ? sf.slideGrip : sf.grip) * sf.stiffness * perLoad;
    if (st.locked)
        c.capAcross = std::min(c.capAcross, kLockedSideGrip * sf.slideGrip * sf.stiffness * perLoad);
    c.drive = std::clamp(in.motorTorque / in.radius * dt, -c.capAlong, c.capAlong);
    c.brakeLimit = (std::max(in.brakeTorque, 0.0f) / in.radius + kRollingResistance * force) * dt;
    return true;
}

}  // namespace

void stepWheels(btCollisionWorld& world, btRigidBody& chassis, std::span<const WheelInputs> in,
                std::span<WheelState> state, float dt) {
    assert(in.size() == state.size() && in.size() <= kMaxWheelsPerBody && "one state per wheel, 16 at most");
    const bool pushes = chassis.getInvMass() != 0 && chassis.isActive();
    Contact contacts[kMaxWheelsPerBody];
    bool grounded[kMaxWheelsPerBody] = {};

    for (size_t i = 0; i < in.size(); ++i) {
        if (!pushes) {
            // Parked, frozen or asleep: the pose still follows the ground, but impulses on a sleeping
            // body would pile up and fire all at once when it wakes.
            RayHit ray;
            state[i].grounded = probe(world, chassis, in[i], ray);
            state[i].compression =
                state[i].grounded ? std::min(in[i].suspensionDistance,
                                             (1 - ray.fraction) * (in[i].suspensionDistance + in[i].radius))
                                  : 0;
            state[i].suspensionForce = state[i].angularVelocity = 0;
            continue;
        }
        grounded[i] = suspend(world, chassis, in[i], state[i], contacts[i], dt);
    }
    if (!pushes) return;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!grounded[i]) continue;
        const Contact& c = contacts[i];
        push(chassis, c.ground, in[i].up * c.spring, c.at);
        if (c.bump > 0) push(chassis, c.ground, in[i].up * c.bump, state[i].point);
        push(chassis, c.ground, c.fwd * c.drive, c.at);
    }

    for (int round = 0; round < kSolverRounds; ++round) {
        for (size_t i = 0; i < in.size(); ++i) {
            if (!grounded[i]) continue;
            Contact& c = contacts[i];
            const btVector3 v = relativeVelocity(chassis, c);
            // Brake and rolling resistance oppose rolling and never reverse it.
            float brake = std::clamp(c.brake - v.dot(c.fwd) * c.massAlong, -c.brakeLimit, c.brakeLimit);
            brake = std::clamp(brake, -c.capAlong - c.drive, c.capAlong - c.drive);
            float across = std::clamp(c.across - v.dot(c.side) * c.massAcross, -c.capAcross, c.capAcross);
            push(chassis, c.ground, c.fwd * (brake - c.brake) + c.side * (across - c.across), c.at);
            c.brake = brake;
            c.across = across;
        }
    }

    for (size_t i = 0; i < in.size(); ++i) {
        WheelState& st = state[i];
        if (!grounded[i]) {
            st.spinAngle = std::fmod(st.spinAngle + st.angularVelocity * dt * kRadToDeg, 360.0f);
            continue;
        }
        const Contact& c = contacts[i];
        const btVector3 v = relativeVelocity(chassis, c);
        const float vF = v.dot(c.fwd);
        st.sidewaysSlip = v.dot(c.side);
        st.sliding = std::abs(c.across) >= 0.99f * c.capAcross && std::abs(st.sidewaysSlip) > 0.5f;
        st.locked = std::abs(vF) > 0.3f && in[i].brakeTorque > 0 && std::abs(c.brake) >= 0.99f * c.capAlong;
        st.angularVelocity = st.locked ? 0.0f : vF / in[i].radius;
        st.forwardSlip = st.angularVelocity * in[i].radius - vF;
        st.spinAngle = std::fmod(st.spinAngle + st.angularVelocity * dt * kRadToDeg, 360.0f);
    }
}

}  // namespace engine
