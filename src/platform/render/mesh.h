#pragma once
// The primitive meshes every model is built from, flat shaded (each triangle carries its face normal).
// Sizes, in local units before the object's scale:
//   Box      1 x 1 x 1, centred
//   Sphere   diameter 1, centred
//   Cylinder diameter 1, height 2 (y from -1 to 1)
//   Capsule  diameter 1, height 2 overall (y from -1 to 1)
//   Cone     base diameter 1 at y = -0.5, apex at y = 0.5
//   Plane    10 x 10 in x and z at y = 0, facing up (seen from above only)
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class PrimitiveShape : uint8_t { Box, Cylinder, Sphere, Cone, Plane, Capsule };
inline constexpr int primitiveShapeCount = 6;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Aabb {
    glm::vec3 min{0};
    glm::vec3 max{0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;  // a triangle list, three vertices a triangle
    Aabb bounds;
};

MeshData buildPrimitive(PrimitiveShape shape);
// Facets around the axis of the round primitives (0 for the box and the plane).
int roundSegments(PrimitiveShape shape);
// The local bounds of each primitive, built once.
const Aabb& primitiveBounds(PrimitiveShape shape);
std::optional<PrimitiveShape> primitiveFromName(std::string_view name);
std::string_view primitiveName(PrimitiveShape shape);

}  // namespace engine
