#pragma once
// Bounds and view volumes for culling and visibility: pure maths, shared by the GL and null renderers.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh.h"

namespace engine {

// The world box around a local box carried by a transform.
Aabb transformBounds(const Aabb& local, const glm::mat4& model);
// The squared distance from the point to the box, 0 inside it (compared with squared reaches, so the
// loop over every renderer takes no square root).
inline float distanceToBoundsSq(const glm::vec3& point, const Aabb& box) {
    const glm::vec3 out = glm::max(glm::max(box.min - point, point - box.max), glm::vec3(0));
    return glm::dot(out, out);
}

// The squared distance from the point to the box's farthest corner.
inline float farthestInBoundsSq(const glm::vec3& point, const Aabb& box) {
    const glm::vec3 far = glm::max(glm::abs(box.min - point), glm::abs(box.max - point));
    return glm::dot(far, far);
}

class ViewVolume {
public:
    static constexpr uint8_t kAllPlanes = 0x3F;
    static constexpr uint8_t kOutside = 0x80;
    // From a view-projection matrix with GL's clip space (-w..w on every axis).
    explicit ViewVolume(const glm::mat4& viewProjection);
    // Conservative: a box that straddles a corner may count as inside. Only the planes whose bits are
    // set (bit i: left, right, bottom, top, near, far) are tested.
    bool intersects(const Aabb& box, uint8_t planes = kAllPlanes) const;
    // Of the planes whose bits are set, those the box reaches across: 0 when all of it is inside them,
    // kOutside when it is wholly outside one. A box within this one is inside every plane this one is
    // inside, so only the planes returned need testing for it.
    uint8_t straddled(const Aabb& box, uint8_t planes = kAllPlanes) const;

private:
    glm::vec4 planes_[6];
};

}  // namespace engine
