#pragma once
// The game's random numbers: one seedable generator so headless runs repeat exactly.
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

class Random {
public:
    static void seed(uint64_t s);
    static int range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
    static float range(float minInclusive, float maxInclusive);
    static float value();  // 0..1, both ends included
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
};

}  // namespace engine
