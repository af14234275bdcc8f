/*
 * Runs the wheel stage of a fixed step: settings and poses go from the wheel components into plain
 * inputs, the wheel model pushes the body, and the resulting states go back to the components. A
 * body's wheels, inputs and states are matched by index, so the three arrays must have the same
 * length before this runs.
 */
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace engine {

// Each body's wheels push it through the shared wheel model, then report what they touched.
void PhysicsSystem::State::stepWheels(float dt) {
    for (Rigidbody* rb : bodies) {
        BodyImpl& b = *rb->impl();
        if (b.wheels.empty() || !b.inWorld) continue;
        bool driven = false;
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            const WheelCollider& w = *b.wheels[i];
            const Transform& t = w.transform();
            const Vec3 up = t.up();
            WheelInputs& in = b.wheelInputs[i];
            in.origin = toBt(t.transformPoint(w.center));
            in.up = toBt(up);
            // Steering turns the wheel about its own up axis, so an angle of 0 leaves it pointing
            // along the transform's forward.
            in.forward = toBt(angleAxis(w.steerAngle, up) * t.forward());
            // A radius of zero or less becomes 0.01.
            in.radius = std::max(w.radius, 0.01f);
            in.mass = w.mass;
            in.suspensionDistance = w.suspensionDistance;
            in.forceAppPointDistance = w.forceAppPointDistance;
            in.dampingRate = w.wheelDampingRate;
            in.spring = w.suspensionSpring;
            in.forwardFriction = w.forwardFriction;
            in.sidewaysFriction = w.sidewaysFriction;
            in.motorTorque = w.motorTorque;
            in.brakeTorque = w.brakeTorque;
            // One driven wheel is enough. Brake torque does not count, so holding the brakes lets
            // a parked body sleep.
            driven = driven || w.motorTorque != 0;
        }
        // A sleeping body ignores what its wheels do, so any drive wakes it.
        if (driven && !rb->isKinematic()) b.body->activate();
        // The qualifier is needed: inside State the member of the same name hides the free
        // function.
        engine::stepWheels(world.world(), *b.body, b.wheelInputs, b.wheelStates, dt);
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i];
            const WheelState& st = b.wheelStates[i];
            w.grounded_ = st.grounded;
            w.sliding_ = st.sliding;
            w.locked_ = st.locked;
            w.compression_ = st.compression;
            w.spinAngle_ = st.spinAngle;
            w.angularVelocity_ = st.angularVelocity;
            // Without a ground object the hit carries a null collider.
            const PhysicsLink* link = st.ground ? linkOf(st.ground) : nullptr;
            w.hit_ = WheelHit{toVec3(st.point), toVec3(st.normal), st.suspensionForce,
                              st.forwardSlip,   st.sidewaysSlip,   link ? link->colliderAt(0) : nullptr};
        }
    }
}

}  // namespace engine
