#pragma once
// World queries and settings, as gameplay code asks them.
#include <cstdint>
#include <limits>

#include "platform/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
};

enum class QueryTriggers { Ignore, Collide };

namespace Physics {
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest collider along the ray on one of the mask's layers; triggers only when asked.
bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);

// The nearest collider a ball of the radius meets moving along the ray; hit.distance is how far its
// centre went. Colliders the ball already touches where it starts are not reported, as a ray that
// starts inside a box does not hit it: pair it with a ray when the start may lie against a wall.
// Triggers are not met.
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);

Vec3 gravity();
void setGravity(const Vec3& g);
}  // namespace Physics

}  // namespace engine
