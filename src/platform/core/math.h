#pragma once
// Vectors, rotations and colours as the game sees them. Axes: X right, Y up, Z forward (left-handed);
// a positive angle about Y turns forward towards right, about X turns forward down, about Z turns up
// towards left. glm's rotation formulas give exactly these directions, so its types serve as they are.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    // "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
    static bool parseHex(std::string_view text, Color& out);
    static Color hex(std::string_view text);  // for literals in code; asserts the text is valid
    bool operator==(const Color& o) const;    // equal when the squared differences sum below 1e-10
};

inline constexpr float kEpsilonNormal = 0.00001f;

float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // clamped; 0 when a == b
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped
Vec3 normalized(const Vec3& v);                     // zero for lengths at or below 0.00001
float moveTowards(float current, float target, float maxDelta);
float roundHalfEven(float v);
int roundToInt(float v);                      // halves to the even neighbour
int32_t saturatingAdd(int32_t a, int32_t b);  // stops at the int32 limits instead of wrapping

// Degrees; applied Z first, then X, then Y.
Quat eulerToQuat(const Vec3& degrees);
// Degrees in [0, 360).
Vec3 quatToEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float angleBetween(const Vec3& a, const Vec3& b);  // degrees

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

}  // namespace engine
