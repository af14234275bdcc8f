/*
 * Eases a speed towards the one the throttle asks for and turns the propeller by it each frame.
 * The flight model is looked up once at start; without it the propeller idles.
 */
#include "platform/vehicle/propeller_animator.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehicle/flight_state.h"

namespace engine {

void PropellerAnimator::describe(TypeInfo<PropellerAnimator>& t) {
    t.field("propeller", &PropellerAnimator::propeller)
        .field("idleRpm", &PropellerAnimator::idleRpm)
        .field("maxRpm", &PropellerAnimator::maxRpm)
        .field("spinUp", &PropellerAnimator::spinUp);
}

void PropellerAnimator::start() {
    flight_ = findFlightState(gameObject());
}

void PropellerAnimator::update() {
    GameObject* go = propeller.get();
    if (!go) return;
    const float dt = Time::deltaTime();
    const float target = flight_ ? lerp(idleRpm, maxRpm, flight_->throttle()) : idleRpm;
    // Starts from 0, so the propeller spins up at first; clamping the step keeps a long frame from
    // overshooting the target.
    rpm_ = lerp(rpm_, target, clamp01(spinUp * dt));
    // Six degrees per second for every revolution per minute.
    go->transform().setLocalRotation(go->transform().localRotation() * angleAxis(rpm_ * 6 * dt, kForward));
}

}  // namespace engine
