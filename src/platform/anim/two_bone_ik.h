#pragma once
// Two-bone inverse kinematics for an arm or a leg: turns the upper bone (shoulder, hip) and the middle
// one (elbow, knee) so that the end (hand, foot) reaches the target, bending towards the hint. A target
// out of reach gets the limb stretched straight at it; lengths never change.
#include "platform/core/math.h"

namespace engine {

struct TwoBoneResult {
    Quat upperTurn{1, 0, 0, 0};   // world rotation to apply before the upper bone's rotation
    Quat middleTurn{1, 0, 0, 0};  // and before the middle bone's, once the upper has turned
};

TwoBoneResult solveTwoBone(const Vec3& upper, const Vec3& middle, const Vec3& end, const Vec3& target,
                           const Vec3& bendHint);

// The shortest rotation taking direction a to direction b.
Quat rotationBetween(const Vec3& a, const Vec3& b);

}  // namespace engine
