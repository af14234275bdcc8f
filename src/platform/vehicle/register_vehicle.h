#pragma once
namespace engine {
class TypeRegistry;
// CarController, CarUserControl, CarAudio, AeroplaneAudio, ControlSurfaceAnimator, PropellerAnimator.
void registerVehicleTypes(TypeRegistry& registry);
}  // namespace engine
