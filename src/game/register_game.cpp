#include "game/register_game.h"

#include "game/flow/register_flow.h"

void registerGameTypes(engine::TypeRegistry& registry) { registerFlowTypes(registry); }
