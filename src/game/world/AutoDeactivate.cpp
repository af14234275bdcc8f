/*
 * Starts a timer whenever it is enabled and switches its own object off when the time is up.
 */
#include "game/world/AutoDeactivate.h"

#include "platform/core/game_object.h"

using namespace engine;

void AutoDeactivate::describe(TypeInfo<AutoDeactivate>& t) {
    t.field("seconds", &AutoDeactivate::seconds).op("Deactivate", &AutoDeactivate::Deactivate);
}

void AutoDeactivate::onEnable() {
    // A call left over from an earlier showing would hide the object too soon.
    cancelInvoke("Deactivate");
    invoke("Deactivate", seconds);
}

void AutoDeactivate::Deactivate() {
    gameObject().setActive(false);
}
