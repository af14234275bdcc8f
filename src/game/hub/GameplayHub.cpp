/*
 * Finds the gameplay hub, searching the engine's objects when none is current.
 */
#include "game/hub/GameplayHub.h"

#include "platform/core/engine.h"

GameplayHub* GameplayHub::find() {
    if (GameplayHub* hub = current_.get()) return hub;
    return engine::Engine::current().findObjectOfType<GameplayHub>(true);
}
