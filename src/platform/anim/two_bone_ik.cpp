/*
 * Picks a plane for the limb to bend in, places the middle joint in it, then expresses the move as
 * two turns built by rotationBetween. The second turn is measured after the first, so callers must
 * apply them in that order. Nothing is kept between calls.
 */
#include "platform/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat rotationBetween(const Vec3& a, const Vec3& b) {
    const Vec3 na = normalized(a), nb = normalized(b);
    if (na == Vec3(0) || nb == Vec3(0)) return Quat(1, 0, 0, 0);
    const float c = glm::dot(na, nb);
    if (c < -0.99999f) {
        // Opposite: half a turn about any axis square to a.
        Vec3 axis = glm::cross(na, kRight);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(na, kUp);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vec3 axis = glm::cross(na, nb);
    // This is the half-angle quaternion before scaling: at 90 degrees c is 0, and normalising
    // gives 0.707 for w and 0.707 along the axis. It shrinks to zero for opposite directions,
    // hence the branch above.
    Quat q(1 + c, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

TwoBoneResult solveTwoBone(const Vec3& upper, const Vec3& middle, const Vec3& end, const Vec3& target,
                           const Vec3& bendHint) {
    const float l1 = glm::length(middle - upper), l2 = glm::length(end - middle);
    const Vec3 toTarget = target - upper;
    float d = glm::length(toTarget);
    if (l1 < 1e-5f || l2 < 1e-5f || d < 1e-5f) return {};
    // Keeps the triangle solvable: bones of 3 and 2 hold d between 1.0001 and 4.9999.
    d = std::clamp(d, std::abs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
    const Vec3 dir = toTarget / glm::length(toTarget);

    // The bend direction: the hint, else the current elbow, square to the line to the target.
    Vec3 bend = bendHint - dir * glm::dot(bendHint, dir);
    if (glm::length(bend) < 1e-4f) {
        const Vec3 elbow = middle - upper;
        bend = elbow - dir * glm::dot(elbow, dir);
    }
    // Hint and elbow both lie along the line, so any perpendicular serves; kRight replaces kUp
    // when dir is nearly vertical and that cross product would vanish.
    if (glm::length(bend) < 1e-4f) bend = glm::cross(dir, std::abs(dir.y) < 0.9f ? kUp : kRight);
    bend = glm::normalize(bend);

    // Law of cosines for the angle at the upper joint.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(1 - cosA * cosA);
    const Vec3 newMiddle = upper + l1 * (cosA * dir + sinA * bend);

    TwoBoneResult r;
    r.upperTurn = rotationBetween(middle - upper, newMiddle - upper);
    const Vec3 movedEnd = upper + r.upperTurn * (end - upper);
    // Aims at the clamped distance, not the raw target, which may be out of reach.
    r.middleTurn = rotationBetween(movedEnd - newMiddle, upper + dir * d - newMiddle);
    return r;
}

}  // namespace engine
