#include "game/world/register_world.h"

#include "game/world/AutoDeactivate.h"
#include "game/world/ShowWithPanel.h"
#include "game/world/Spin.h"
#include "platform/core/reflection.h"

void registerWorldTypes(engine::TypeRegistry& registry) {
    registry.component<Spin>("Spin");
    registry.component<AutoDeactivate>("AutoDeactivate");
    registry.component<ShowWithPanel>("ShowWithPanel");
}
