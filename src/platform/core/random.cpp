#include "platform/core/random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g(0x5eed);
    return g;
}
}  // namespace

void Random::seed(uint64_t s) {
    generator().seed(s);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // 2^24 evenly spaced steps with both ends reachable.
    auto step = static_cast<float>(generator()() >> 40) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * step;
}

float Random::value() {
    return range(0.0f, 1.0f);
}

Vec3 Random::insideUnitSphere() {
    // Direction uniform on the sphere, radius by the cube root so the ball is filled evenly.
    std::normal_distribution<float> n(0.0f, 1.0f);
    Vec3 dir;
    do dir = Vec3(n(generator()), n(generator()), n(generator()));
    while (glm::length(dir) < 1e-6f);
    return glm::normalize(dir) * std::cbrt(value());
}

Vec2 Random::insideUnitCircle() {
    float angle = range(0.0f, 6.2831853f);
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace engine
