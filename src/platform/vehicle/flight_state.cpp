/*
 * Finds the nearest flight model by walking from an object up through its parents, passing over
 * components already marked for destruction; null when there is none.
 */
#include "platform/vehicle/flight_state.h"

#include "platform/core/game_object.h"

namespace engine {

FlightState* findFlightState(const GameObject& from) {
    for (const GameObject* g = &from; g; g = g->parent())
        for (const auto& c : g->components())
            if (auto* f = dynamic_cast<FlightState*>(c.get()); f && !c->destroyRequested()) return f;
    return nullptr;
}

}  // namespace engine
