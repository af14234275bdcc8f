/*
 * Hands the engine a NetSystem, whose reader member backs both the service and the returned
 * reference.
 */
#include "platform/net/net_system.h"

namespace engine {

WebReader& installWebReader(Engine& engine, WebLimits limits) {
    NetSystem* system = engine.addSystem(std::make_unique<NetSystem>(limits));
    engine.services().set<WebReader>(&system->reader());
    return system->reader();
}

}  // namespace engine
