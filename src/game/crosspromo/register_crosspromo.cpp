/*
 * Ties the three cross-promotion component classes to the strings the registry knows them by, each
 * equal to its class name.
 */
#include "game/crosspromo/register_crosspromo.h"

#include "game/crosspromo/IAS_Handler.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/crosspromo/JarLoader.h"

void registerCrossPromoTypes(engine::TypeRegistry& registry) {
    registry.component<IAS_Manager>("IAS_Manager");
    registry.component<IAS_Handler>("IAS_Handler");
    registry.component<JarLoader>("JarLoader");
}
