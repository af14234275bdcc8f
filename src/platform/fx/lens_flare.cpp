/*
 * Adds a flare to the engine's effects system on enable and removes it on disable; in between,
 * that system builds its billboard from these fields.
 */
#include "platform/fx/lens_flare.h"

#include "platform/core/game_object.h"
#include "platform/fx/fx_system.h"

namespace engine {

void LensFlare::describe(TypeInfo<LensFlare>& t) {
    t.field("brightness", &LensFlare::brightness)
        .field("color", &LensFlare::color)
        .field("size", &LensFlare::size);
}

void LensFlare::onEnable() {
    FxSystem::of(gameObject().engine()).add(*this);
}
void LensFlare::onDisable() {
    FxSystem::of(gameObject().engine()).remove(*this);
}

}  // namespace engine
