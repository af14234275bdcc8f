/*
 * Returns the current controller, else searches the scene afresh, storing nothing.
 */
#include "game/hub/GameplayHub.h"

#include "platform/core/engine.h"

GameplayHub* GameplayHub::find() {
    if (current_) return current_;
    return engine::Engine::current().findObjectOfType<GameplayHub>(true);
}
