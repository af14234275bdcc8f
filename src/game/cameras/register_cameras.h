#pragma once
namespace engine {
class TypeRegistry;
}

// Registers the camera components by name.
void registerCameraTypes(engine::TypeRegistry& registry);
