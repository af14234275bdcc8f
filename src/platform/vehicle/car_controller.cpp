/*
 * Turns one set of driver inputs into wheel torques, steer angles and direct corrections of the
 * body's velocity. Move() runs the whole driving step in a fixed order: inputs, steering, motor
 * and foot brake, speed cap, hand brake, steering help, downforce, then gear and revs from the
 * speed that remains. The getters hand out the values it stored. fixedUpdate() just moves the
 * drawn wheels, so the car is driven by whoever calls Move().
 */
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace engine {

void CarController::describe(TypeInfo<CarController>& t) {
    t.field("wheelColliders", &CarController::wheelColliders)
        .field("wheelMeshes", &CarController::wheelMeshes)
        .field("driveType", &CarController::driveType)
        .field("maxMotorTorque", &CarController::maxMotorTorque)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("topSpeed", &CarController::topSpeed)
        .field("brakeTorque", &CarController::brakeTorque)
        .field("reverseTorque", &CarController::reverseTorque)
        .field("maxHandbrakeTorque", &CarController::maxHandbrakeTorque)
        .field("steerHelper", &CarController::steerHelper)
        .field("downforce", &CarController::downforce)
        .field("centerOfMassOffset", &CarController::centerOfMassOffset)
        .field("ResetBrakeInput", &CarController::ResetBrakeInput);
}

void CarController::start() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (body_ && centerOfMassOffset != Vec3(0))
        body_->setCenterOfMass(body_->centerOfMass() + centerOfMassOffset);
}

// Length of the whole velocity, sideways and falling parts included, so it stays positive in
// reverse.
float CarController::currentSpeed() const {
    return body_ ? glm::length(body_->velocity()) : 0.0f;
}

void CarController::fixedUpdate() {
    placeWheelMeshes();
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
    if (!body_) body_ = gameObject().getComponent<Rigidbody>();
    if (!body_) return;
    const float dt = Time::deltaTime();
    steering = std::clamp(steering, -1.0f, 1.0f);
    accel_ = std::clamp(accel, 0.0f, 1.0f);
    // The pedal arrives as -1..0 and is kept as 0..1: -0.4 becomes 0.4, and a positive value
    // becomes 0.
    brake_ = -std::clamp(footbrake, -1.0f, 0.0f);
    handbrake_ = std::clamp(handbrake, 0.0f, 1.0f);

    steerAngle_ = steering * maxSteerAngle;
    for (int i = 0; i < 2; ++i)
        if (WheelCollider* w = wheelColliders.size() > size_t(i) ? wheelColliders[i].get() : nullptr)
            w->steerAngle = steerAngle_;

    // The dot product gives a signed speed along the nose, negative when rolling backwards, which
    // currentSpeed() cannot tell.
    applyDrive(accel_, brake_, glm::dot(body_->velocity(), transform().forward()));
    capSpeed();

    // Has to come after applyDrive(), which writes the foot brake to all wheels and would
    // otherwise overwrite the rear pair.
    if (handbrake_ > 0) {
        for (int i = 2; i < 4 && size_t(i) < wheelColliders.size(); ++i)
            if (WheelCollider* w = wheelColliders[i].get()) w->brakeTorque = handbrake_ * maxHandbrakeTorque;
        if (currentSpeed() > 2) body_->setVelocity(lerp(body_->velocity(), Vec3(0), clamp01(dt)));
    } else if (ResetBrakeInput) {
        // Clears even the foot brake just set on the rear pair; the flag then drops, so this lasts
        // one step.
        for (int i = 2; i < 4 && size_t(i) < wheelColliders.size(); ++i)
            if (WheelCollider* w = wheelColliders[i].get()) w->brakeTorque = 0;
        ResetBrakeInput = false;
    }

    helpSteer();
    if (downforce != 0) body_->addForce(-transform().up() * (downforce * currentSpeed()));
    updateGearAndRevs();
}

void CarController::applyDrive(float accel, float footbrake, float forwardSpeed) {
    // Wheels from first up to, but not including, last are driven: type 0 gives 0 and 1, type 1
    // gives 2 and 3, any other value all four. So driven is 2 or 4 and can be divided by.
    const int first = driveType == 1 ? 2 : 0;
    const int last = driveType == 0 ? 2 : 4;
    const float driven = static_cast<float>(last - first);
    float motor = 0, brake = 0;
    if (accel > 0) {
        motor = accel * maxMotorTorque / driven;
    } else if (footbrake > 0) {
        // Rolling forward the pedal brakes; at a crawl or backwards it reverses.
        if (forwardSpeed > 1)
            brake = footbrake * brakeTorque;
        else
            motor = -footbrake * reverseTorque / driven;
    }
    for (int i = 0; i < 4 && size_t(i) < wheelColliders.size(); ++i) {
        WheelCollider* w = wheelColliders[i].get();
        if (!w) continue;
        w->motorTorque = i >= first && i < last ? motor : 0;
        w->brakeTorque = brake;
    }
}

void CarController::capSpeed() {
    const Vec3 v = body_->velocity();
    const float speed = glm::length(v);
    // Scaling the vector keeps its direction: 30 m/s under a cap of 25 is multiplied by 25/30.
    if (speed > topSpeed && speed > 0) body_->setVelocity(v * (topSpeed / speed));
}

// Turns part of the body's yaw change into its velocity, so the truck goes where it points.
void CarController::helpSteer() {
    for (const auto& w : wheelColliders)
        if (!w || !w->isGrounded()) {
            // Forgetting the yaw keeps a turn made in the air from being applied to the velocity
            // on landing.
            yawKnown_ = false;
            return;
        }
    const float yaw = transform().eulerAngles().y;
    if (yawKnown_) {
        // Takes the short way round: from 359 to 2 degrees is 3, not -357.
        float delta = std::remainder(yaw - oldYaw_, 360.0f);
        if (std::abs(delta) < 10) body_->setVelocity(angleAxis(delta * steerHelper, kUp) * body_->velocity());
    }
    oldYaw_ = yaw;
    yawKnown_ = true;
}

void CarController::updateGearAndRevs() {
    const float fraction = topSpeed > 0 ? std::clamp(currentSpeed() / topSpeed, 0.0f, 1.0f) : 0.0f;
    // At top speed fraction * 5 is 5, so the minimum holds the gear at 4. For 12 of 25 m/s the
    // fraction is 0.48, the gear 2, the way through it 0.4 and the target revs 0.64.
    gear_ = std::min(static_cast<int>(fraction * kGears), kGears - 1);
    const float inGear =
        inverseLerp(static_cast<float>(gear_) / kGears, static_cast<float>(gear_ + 1) / kGears, fraction);
    // Each gear starts a little higher, as a real box does.
    const float target = lerp(0.2f + 0.1f * gear_, 1.0f, inGear);
    revs_ = lerp(revs_, target, clamp01(10 * Time::deltaTime()));
}

void CarController::placeWheelMeshes() {
    const size_t n = std::min(wheelColliders.size(), wheelMeshes.size());
    for (size_t i = 0; i < n; ++i) {
        WheelCollider* w = wheelColliders[i].get();
        GameObject* mesh = wheelMeshes[i].get();
        if (!w || !mesh) continue;
        Vec3 p;
        Quat q;
        w->getWorldPose(p, q);
        mesh->transform().setPositionAndRotation(p, q);
    }
}

}  // namespace engine
