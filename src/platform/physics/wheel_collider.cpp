/*
 * Holds the component side of a wheel: it enrols the wheel with its engine's physics system while
 * enabled and answers queries from private state. Nothing here moves that state forward;
 * PhysicsSystem has friend access to it. Queries therefore return stored results and cast no ray.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void SuspensionSpring::describe(TypeInfo<SuspensionSpring>& t) {
    t.field("spring", &SuspensionSpring::spring)
        .field("damper", &SuspensionSpring::damper)
        .field("targetPosition", &SuspensionSpring::targetPosition);
}

void TyreFriction::describe(TypeInfo<TyreFriction>& t) {
    t.field("grip", &TyreFriction::grip)
        .field("slideGrip", &TyreFriction::slideGrip)
        .field("stiffness", &TyreFriction::stiffness);
}

void WheelCollider::describe(TypeInfo<WheelCollider>& t) {
    t.field("mass", &WheelCollider::mass)
        .field("radius", &WheelCollider::radius)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("center", &WheelCollider::center)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::onEnable() {
    PhysicsSystem::of(gameObject().engine()).addWheel(*this);
}
void WheelCollider::onDisable() {
    PhysicsSystem::of(gameObject().engine()).removeWheel(*this);
    // Without this reset getGroundHit would keep handing out the old hit_. Compression and spin
    // stay, so the pose holds.
    grounded_ = sliding_ = locked_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    // The search starts at the wheel's own object and passes over disabled bodies to look further
    // up.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const {
    return angularVelocity_ * 60.0f / 6.2831853f;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    // The centre hangs below full compression by the unused travel: distance 0.3 with compression
    // 0.1 puts it 0.2 down.
    position = t.transformPoint(center) - t.up() * (suspensionDistance - compression_);
    // Applied right to left: roll about the axle first, then steering, so the axle turns with the
    // steered wheel.
    rotation = t.rotation() * angleAxis(steerAngle, kUp) * angleAxis(spinAngle_, kRight);
}

}  // namespace engine
