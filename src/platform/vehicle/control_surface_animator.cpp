/*
 * Turns each flap towards an angle set by the flight model's roll, pitch or yaw input. start()
 * looks up the flight model and records the rest poses; update() eases one stored angle per
 * surface and rebuilds the pose from it. Without a flight model the surfaces stay as they are.
 */
#include "platform/vehicle/control_surface_animator.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehicle/flight_state.h"

namespace engine {

void ControlSurface::describe(TypeInfo<ControlSurface>& t) {
    t.field("surface", &ControlSurface::surface)
        .field("type", &ControlSurface::type)
        .field("amount", &ControlSurface::amount);
}

void ControlSurfaceAnimator::describe(TypeInfo<ControlSurfaceAnimator>& t) {
    t.field("surfaces", &ControlSurfaceAnimator::surfaces)
        .field("smoothing", &ControlSurfaceAnimator::smoothing);
}

void ControlSurfaceAnimator::start() {
    flight_ = findFlightState(gameObject());
    rest_.clear();
    // A missing object still gets an entry, so that surfaces, rest_ and angle_ share one index.
    for (const ControlSurface& s : surfaces)
        rest_.push_back(s.surface ? s.surface->transform().localRotation() : Quat(1, 0, 0, 0));
    angle_.assign(surfaces.size(), 0);
}

void ControlSurfaceAnimator::update() {
    if (!flight_) return;
    const float follow = clamp01(smoothing * Time::deltaTime());
    for (size_t i = 0; i < surfaces.size() && i < rest_.size(); ++i) {
        const ControlSurface& s = surfaces[i];
        GameObject* go = s.surface.get();
        if (!go) continue;
        float input = 0;
        Vec3 axis = kRight;
        switch (s.type) {
            case ControlSurface::Aileron:
                input = flight_->rollInput();
                break;
            case ControlSurface::Elevator:
                input = flight_->pitchInput();
                break;
            // Any type other than 0 and 1 ends here and turns as a rudder.
            default:
                input = flight_->yawInput();
                axis = kUp;
                break;
        }
        angle_[i] = lerpUnclamped(angle_[i], input * s.amount, follow);
        // Starts from the rest pose and not the current one, so the angle does not add up frame
        // after frame.
        go->transform().setLocalRotation(rest_[i] * angleAxis(angle_[i], axis));
    }
}

}  // namespace engine
