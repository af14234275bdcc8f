/*
 * Works out world boxes and tests them against the six planes of a view, chosen by a bit mask. The
 * mask straddled returns for an outer box can be passed on for boxes inside it, but kOutside must
 * be caught first, as its bit matches no plane.
 */
#include "platform/render/view_volume.h"

#include <bit>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

Aabb transformBounds(const Aabb& local, const glm::mat4& model) {
    // Centre and extent form: the extent grows by the absolute matrix.
    glm::vec3 centre = (local.min + local.max) * 0.5f, half = (local.max - local.min) * 0.5f;
    glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1));
    glm::vec3 worldHalf{0};
    // A box of half-size 1 turned 45 degrees about y grows to about 1.41 along x and z.
    for (int col = 0; col < 3; ++col) worldHalf += glm::abs(glm::vec3(model[col])) * half[col];
    return {worldCentre - worldHalf, worldCentre + worldHalf};
}

ViewVolume::ViewVolume(const glm::mat4& m) {
    // Rows of the matrix combined give the six clip planes (left, right, bottom, top, near, far).
    glm::vec4 row[4];
    // glm indexes columns first, so a row is gathered across all four.
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes_[0] = row[3] + row[0];
    planes_[1] = row[3] - row[0];
    planes_[2] = row[3] + row[1];
    planes_[3] = row[3] - row[1];
    planes_[4] = row[3] + row[2];
    planes_[5] = row[3] - row[2];
}

bool ViewVolume::intersects(const Aabb& box, uint8_t planes) const {
    // Clears the lowest set bit each round; an empty mask passes every box.
    for (; planes; planes &= planes - 1) {
        const glm::vec4& p = planes_[std::countr_zero(planes)];
        // The box corner furthest along the plane's normal.
        glm::vec3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                         p.z >= 0 ? box.max.z : box.min.z);
        // Only the sign matters, so the planes are left unnormalised.
        if (glm::dot(glm::vec3(p), corner) + p.w < 0) return false;
    }
    return true;
}

uint8_t ViewVolume::straddled(const Aabb& box, uint8_t planes) const {
    uint8_t across = 0;
    for (; planes; planes &= planes - 1) {
        const int i = std::countr_zero(planes);
        const glm::vec4& p = planes_[i];
        glm::vec3 furthest(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                           p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), furthest) + p.w < 0) return kOutside;
        glm::vec3 nearest(p.x >= 0 ? box.min.x : box.max.x, p.y >= 0 ? box.min.y : box.max.y,
                          p.z >= 0 ? box.min.z : box.max.z);
        // The furthest corner is inside and the nearest outside, so the plane cuts the box.
        if (glm::dot(glm::vec3(p), nearest) + p.w < 0) across |= uint8_t(1u << i);
    }
    return across;
}

}  // namespace engine
