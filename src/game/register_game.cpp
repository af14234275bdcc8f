#include "game/register_game.h"

#include "game/crosspromo/register_crosspromo.h"
#include "game/flow/register_flow.h"

void registerGameTypes(engine::TypeRegistry& registry) {
    registerFlowTypes(registry);
    registerCrossPromoTypes(registry);
}
