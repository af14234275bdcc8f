#include "game/flow/register_flow.h"

#include "game/flow/MyHearthSingleton.h"
#include "game/flow/StartScene.h"
#include "platform/core/reflection.h"

void registerFlowTypes(engine::TypeRegistry& registry) {
    registry.component<MyHearthSingleton>("MyHearthSingleton");
    registry.component<StartScene>("StartScene");
}
