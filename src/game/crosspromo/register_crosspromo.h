#pragma once
namespace engine {
class TypeRegistry;
}

// Registers the cross-promotion components by name: IAS_Manager, IAS_Handler, JarLoader.
void registerCrossPromoTypes(engine::TypeRegistry& registry);
