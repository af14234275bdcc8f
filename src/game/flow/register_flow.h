#pragma once
namespace engine {
class TypeRegistry;
}

// Registers the game-flow components by name.
void registerFlowTypes(engine::TypeRegistry& registry);
