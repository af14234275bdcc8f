/*
 * Passes one registry through the registration function of each gameplay area in turn. A new
 * area's components become available to scenes once its function is called here too.
 */
#include "game/register_game.h"

#include "game/ads/register_ads.h"
#include "game/cameras/register_cameras.h"
#include "game/crosspromo/register_crosspromo.h"
#include "game/flow/register_flow.h"
#include "game/missions/register_missions.h"
#include "game/vehicle/register_trucks.h"
#include "game/world/register_world.h"

void registerGameTypes(engine::TypeRegistry& registry) {
    registerFlowTypes(registry);
    registerTruckTypes(registry);
    registerCameraTypes(registry);
    registerWorldTypes(registry);
    registerCrossPromoTypes(registry);
    registerMissionTypes(registry);
    registerAdsTypes(registry);
}
