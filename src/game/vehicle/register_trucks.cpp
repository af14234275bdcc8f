#include "game/vehicle/register_trucks.h"

#include "game/vehicle/CarDriverHandler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
#include "game/vehicle/WingsData.h"
#include "platform/core/reflection.h"

void registerTruckTypes(engine::TypeRegistry& registry) {
    registry.component<ControlsSwitcher>("ControlsSwitcher");
    registry.component<FlightModel>("FlightModel");
    registry.component<FlightInput>("FlightInput");
    registry.component<WingsData>("WingsData");
    registry.component<CarDriverHandler>("CarDriverHandler");
}
