#pragma once
namespace engine {
class TypeRegistry;
}

// Registers every gameplay component type so scenes can name them.
void registerGameTypes(engine::TypeRegistry& registry);
