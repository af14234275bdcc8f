#pragma once
namespace engine {
class TypeRegistry;
}

// Registers the world and decoration components by name.
void registerWorldTypes(engine::TypeRegistry& registry);
