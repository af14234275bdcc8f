#include "game/flow/register_flow.h"

#include "game/cameras/register_cameras.h"
#include "game/flow/MyHearthSingleton.h"
#include "game/flow/StartScene.h"
#include "game/flow/canvas_handler.h"
#include "game/vehicle/register_trucks.h"
#include "game/world/register_world.h"
#include "platform/core/reflection.h"

void registerFlowTypes(engine::TypeRegistry& registry) {
    registry.component<MyHearthSingleton>("MyHearthSingleton");
    registry.component<StartScene>("StartScene");
    registry.component<canvas_handler>("canvas_handler");
    // The gameplay scene's trucks, cameras and world objects are named in the same scene file.
    registerTruckTypes(registry);
    registerCameraTypes(registry);
    registerWorldTypes(registry);
}
