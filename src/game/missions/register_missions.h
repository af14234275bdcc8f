/*
 * Declares the mission types' registration; a forward declaration suffices for the reference.
 */
#pragma once
namespace engine {
class TypeRegistry;
}
void registerMissionTypes(engine::TypeRegistry& registry);
