#pragma once
namespace engine {
class TypeRegistry;
// AudioSource and AudioListener.
void registerAudioTypes(TypeRegistry& registry);
}  // namespace engine
