/*
 * Registers the vehicle components under their class names; FlightState is left out because it is
 * an interface found by a cast, and ControlSurface because it is plain data inside its animator
 * and not a component.
 */
#include "platform/vehicle/register_vehicle.h"

#include "platform/core/reflection.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_user_control.h"
#include "platform/vehicle/control_surface_animator.h"
#include "platform/vehicle/propeller_animator.h"

namespace engine {

void registerVehicleTypes(TypeRegistry& r) {
    r.component<CarController>("CarController");
    r.component<CarUserControl>("CarUserControl");
    r.component<CarAudio>("CarAudio");
    r.component<AeroplaneAudio>("AeroplaneAudio");
    r.component<ControlSurfaceAnimator>("ControlSurfaceAnimator");
    r.component<PropellerAnimator>("PropellerAnimator");
}

}  // namespace engine
