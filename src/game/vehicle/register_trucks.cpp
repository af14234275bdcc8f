/*
 * Enters the truck, robot and wing components in the type registry, each under a string equal to
 * its class name. The strings are separate from the C++ names, so renaming a class leaves its
 * registered name, and whatever looks it up by that name, unchanged until the string is edited
 * too.
 */
#include "game/vehicle/register_trucks.h"

#include "game/vehicle/CarDriverHandler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
#include "game/vehicle/RCC_EnterExitCar.h"
#include "game/vehicle/RCC_EnterExitPlayer.h"
#include "game/vehicle/RobotCharacter.h"
#include "game/vehicle/RobotInput.h"
#include "game/vehicle/RobotOrbitCamera.h"
#include "game/vehicle/WaterJet.h"
#include "game/vehicle/WingsData.h"
#include "platform/core/reflection.h"

// A new component needs its header included above as well as a line here.
void registerTruckTypes(engine::TypeRegistry& registry) {
    registry.component<ControlsSwitcher>("ControlsSwitcher");
    registry.component<FlightModel>("FlightModel");
    registry.component<FlightInput>("FlightInput");
    registry.component<WingsData>("WingsData");
    registry.component<CarDriverHandler>("CarDriverHandler");
    registry.component<RobotCharacter>("RobotCharacter");
    registry.component<RobotInput>("RobotInput");
    registry.component<RobotOrbitCamera>("RobotOrbitCamera");
    registry.component<RCC_EnterExitCar>("RCC_EnterExitCar");
    registry.component<RCC_EnterExitPlayer>("RCC_EnterExitPlayer");
    registry.component<WaterJet>("WaterJet");
}
