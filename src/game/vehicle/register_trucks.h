#pragma once
namespace engine {
class TypeRegistry;
}

// Registers the truck's components (mode switcher, flight model and input, wings, driver) by name.
void registerTruckTypes(engine::TypeRegistry& registry);
