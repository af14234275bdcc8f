/*
 * Reads the player's axes each physics step and hands them to the CarController found on the same
 * object at start; without one it does nothing. The vertical axis goes in as both throttle and
 * foot brake, and Move() clamps each to its own half, so 0.6 drives and -0.6 brakes or reverses.
 */
#include "platform/vehicle/car_user_control.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

namespace engine {

void CarUserControl::describe(TypeInfo<CarUserControl>& t) {
    t.field("canDrive", &CarUserControl::canDrive)
        .field("steerSensitivity", &CarUserControl::steerSensitivity)
        .field("autoAccelerate", &CarUserControl::autoAccelerate);
}

void CarUserControl::start() {
    car_ = gameObject().getComponent<CarController>();
    body_ = gameObject().getComponent<Rigidbody>();
}

void CarUserControl::fixedUpdate() {
    if (!car_) return;
    if (canDrive) {
        h = std::clamp(Input::getAxis(axes::kHorizontal) * steerSensitivity, -1.0f, 1.0f);
        v = Input::getAxis(axes::kVertical);
        if (autoAccelerate && v == 0) v = 1;
        handbrake = Input::getAxis(axes::kFire1);
        car_->Move(h, v, v, handbrake);
        return;
    }
    // Zeros must still be sent, or the wheels would keep the torque of the last driven step.
    car_->Move(0, 0, 0, 0);
    // Takes about 4% of the velocity in a 0.02 s step, until 0.1 m/s.
    if (body_ && glm::length(body_->velocity()) > 0.1f)
        body_->setVelocity(lerp(body_->velocity(), Vec3(0), std::clamp(2 * Time::deltaTime(), 0.0f, 1.0f)));
}

}  // namespace engine
