/*
 * Turns stick, throttle and brake input into drag, velocity, rotation, force and torque on the
 * truck's body. FlightInput calls move() in its fixed step, and the helpers must run in the order
 * given there, because each reads angles, speed or factors that an earlier one stored. A wall hit
 * is only recorded in the contact callback and carried out at the beginning of the next move().
 * Until start() has found the body, move() does nothing.
 */
#include "game/vehicle/FlightModel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/wheel_collider.h"

using namespace engine;

// The power is registered as maxEnginePower while the member is maxPower, so a search for one name
// misses the other.
void FlightModel::describe(TypeInfo<FlightModel>& t) {
    t.field("maxEnginePower", &FlightModel::maxPower)
        .field("lift", &FlightModel::lift)
        .field("zeroLiftSpeed", &FlightModel::zeroLiftSpeed)
        .field("rollEffect", &FlightModel::rollEffect)
        .field("pitchEffect", &FlightModel::pitchEffect)
        .field("yawEffect", &FlightModel::yawEffect)
        .field("bankedTurnEffect", &FlightModel::bankedTurnEffect)
        .field("aerodynamicEffect", &FlightModel::aerodynamicEffect)
        .field("autoTurnPitch", &FlightModel::autoTurnPitch)
        .field("autoRollLevel", &FlightModel::autoRollLevel)
        .field("autoPitchLevel", &FlightModel::autoPitchLevel)
        .field("airBrakesEffect", &FlightModel::airBrakesEffect)
        .field("throttleChangeSpeed", &FlightModel::throttleChangeSpeed)
        .field("dragIncreaseFactor", &FlightModel::dragIncreaseFactor);
}

// Keeps the unboosted power before the booster methods of ControlsSwitcher start changing
// maxPower.
void FlightModel::awake() {
    ownPower_ = maxPower;
}

void FlightModel::start() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (Rigidbody* rb = body_.get()) {
        // updateDrag() builds on these stored values and not on the body's current drag, which it
        // overwrites itself; otherwise the additions would pile up from step to step.
        baseDrag_ = rb->drag();
        baseAngularDrag_ = rb->angularDrag();
    }
    // A little torque keeps the folded wheels turning, so landing does not start on locked tyres.
    for (auto& child : gameObject().children()) {
        std::vector<WheelCollider*> wheels;
        child->getComponentsInChildren<WheelCollider>(wheels, true);
        for (WheelCollider* w : wheels) w->motorTorque = 0.18f;
    }
}

void FlightModel::onCollisionEnter(const Collision& collision) {
    // Contact callbacks reach disabled components too; on the wheels a wall is the car's business.
    if (!isActiveAndEnabled() || collision.contacts.empty()) return;
    // Steeper than this the surface is a floor or a roof, which the wheels and the landing rule handle.
    constexpr float kFloorNormalY = 0.7f;
    // Share of the impact speed the truck keeps when it bounces off a wall.
    constexpr float kSpeedKept = 0.5f;
    Vec3 into = collision.contacts.front().normal;
    // For a unit normal, 0.7 is a slope of about 46 degrees. Past this test the flat part of the
    // normal is at least 0.71 long, so normalizing it below is well defined.
    if (std::abs(into.y) > kFloorNormalY) return;
    into.y = 0;
    into = normalized(into);
    Vec3 impact = collision.relativeVelocity;
    if (glm::dot(impact, into) < 0) into = -into;
    // Mirrors the impact at the wall and halves it: (10, 0, 4) against (1, 0, 0) gives (-5, 0, 2).
    // As the wall direction is flat, vertical speed is halved but not reversed.
    Vec3 away = (impact - 2 * glm::dot(impact, into) * into) * kSpeedKept;
    // Without a horizontal part there would be no heading for bounceOffWall() to turn to, so such
    // a hit is dropped.
    if (glm::length(Vec3(away.x, 0, away.z)) > kEpsilonNormal) bounce_ = away;
}

// Needs both a body and a stored bounce, which move() checks. The truck is levelled and faces its
// new course without spin, and clearing the bounce makes it act once.
void FlightModel::bounceOffWall() {
    // Applied in the step rather than in the contact callback, where the body's pose is not ours to set.
    Rigidbody* rb = body_.get();
    rb->setVelocity(*bounce_);
    rb->setAngularVelocity(Vec3(0));
    rb->setRotation(lookRotation(normalized(Vec3(bounce_->x, 0, bounce_->z)), kUp));
    bounce_.reset();
}

void FlightModel::move(float roll, float pitch, float yaw, float throttle, bool airBrakes) {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    rollInput_ = std::clamp(roll, -1.0f, 1.0f);
    pitchInput_ = std::clamp(pitch, -1.0f, 1.0f);
    yawInput_ = std::clamp(yaw, -1.0f, 1.0f);
    throttleInput_ = std::clamp(throttle, -1.0f, 1.0f);
    airBrakes_ = airBrakes;

    if (bounce_) bounceOffWall();
    computeAngles();
    autoLevel();
    // Moving backwards counts as 0, which also removes lift and steering torque in that step.
    forwardSpeed_ = std::max(0.0f, glm::dot(rb->velocity(), transform().forward()));

    // The input is a rate, not a position: at 0 the throttle holds. With a change speed of 0.5 and
    // steps of 0.02 s, full input adds 0.01 per step, so opening fully takes 100 steps.
    throttle_ = std::clamp(throttle_ + throttleInput_ * Time::deltaTime() * throttleChangeSpeed, 0.0f, 1.0f);
    enginePower_ = throttle_ * maxPower;

    updateDrag();
    alignWithNose();
    applyForces();
}

// Measures the level heading in the truck's own axes, then enlarges the result. A nose 10 degrees
// up reads as -25 and a bank of 20 degrees reads as 80, so limits compared with these angles are
// reached at a much smaller real tilt.
void FlightModel::computeAngles() {
    Transform& tr = transform();
    Vec3 flatForward = tr.forward();
    flatForward.y = 0;
    // With the nose straight up there is no heading to measure against: keep the last angles.
    if (glm::length(flatForward) <= 0) return;
    flatForward = normalized(flatForward);
    Vec3 localFlatForward = tr.inverseTransformDirection(flatForward);
    pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z) * 2.5f;
    Vec3 flatRight = glm::cross(kUp, flatForward);
    Vec3 localFlatRight = tr.inverseTransformDirection(flatRight);
    rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x) * 4.0f;
}

// Replaces only inputs of exactly 0. The absolute value makes a bank to either side pull the nose
// up, since negative pitch is up. The bank amount is stored in any case, because applyForces()
// needs it.
void FlightModel::autoLevel() {
    bankedTurnAmount_ = std::sin(rollAngle_);
    if (rollInput_ == 0) rollInput_ = -rollAngle_ * autoRollLevel;
    if (pitchInput_ == 0)
        pitchInput_ = -pitchAngle_ * autoPitchLevel - std::abs(bankedTurnAmount_ * autoTurnPitch);
}

// With a base of 0.1, a factor of 0.01 and 20 m/s, drag is 0.3, and the brakes multiply that whole
// sum. Angular drag follows forward speed and is 0 at a standstill.
void FlightModel::updateDrag() {
    Rigidbody* rb = body_.get();
    float extra = glm::length(rb->velocity()) * dragIncreaseFactor;
    rb->setDrag(airBrakes_ ? (baseDrag_ + extra) * airBrakesEffect : baseDrag_ + extra);
    rb->setAngularDrag(forwardSpeed_ * baseAngularDrag_ * 0.55f);
}

void FlightModel::alignWithNose() {
    Rigidbody* rb = body_.get();
    Vec3 velocity = rb->velocity();
    if (glm::length(velocity) <= 0) return;
    Transform& tr = transform();
    Vec3 nose = tr.forward();
    float along = glm::dot(nose, normalized(velocity));
    // Squared cosine between nose and course: 1 when they agree, 0.25 at 60 degrees and 0
    // sideways. It weakens the pull here and later the lift and torque.
    aeroFactor_ = along * along;
    float dt = Time::deltaTime();
    velocity = lerp(velocity, nose * forwardSpeed_, aeroFactor_ * forwardSpeed_ * aerodynamicEffect * dt);
    rb->setVelocity(velocity);
    // A velocity near zero gives no direction to look along, so the rotation is then left alone.
    if (glm::length(velocity) > kEpsilonNormal)
        rb->setRotation(slerp(rb->rotation(), lookRotation(velocity, tr.up()), aerodynamicEffect * dt));
}

void FlightModel::applyForces() {
    Rigidbody* rb = body_.get();
    Transform& tr = transform();
    Vec3 nose = tr.forward();
    Vec3 right = tr.right();
    Vec3 up = tr.up();
    Vec3 force = enginePower_ * nose;
    Vec3 liftDirection = normalized(glm::cross(rb->velocity(), right));
    // Fades lift as speed rises: with zeroLiftSpeed 300 the factor is 0.75 at 75 and 0 at 300. A
    // zeroLiftSpeed of 0 means no lift.
    float zeroLiftFactor = zeroLiftSpeed == 0 ? 0 : inverseLerp(zeroLiftSpeed, 0, forwardSpeed_);
    float liftPower = forwardSpeed_ * forwardSpeed_ * lift * zeroLiftFactor * aeroFactor_;
    force += liftPower * liftDirection;
    rb->addForce(force);

    Vec3 torque = pitchInput_ * pitchEffect * right + yawInput_ * yawEffect * up -
                  rollInput_ * rollEffect * nose + bankedTurnAmount_ * bankedTurnEffect * up;
    // Scaling by speed and alignment leaves the controls without effect at a standstill or in a
    // sideways slide.
    rb->addTorque(torque * forwardSpeed_ * aeroFactor_);
}
