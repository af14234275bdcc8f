/*
 * Helpers for colours, interpolation, rounding and rotations, built on glm. Angles are passed and
 * returned in degrees and turned into radians only around the trigonometric calls. eulerToQuat and
 * quatToEuler share the order Y * X * Z and have to change together, while lookRotation builds its
 * rotation from axes instead.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Brings an angle into 0 up to but not including 360: -90 gives 270. A tiny negative such as -1e-6
// rounds to exactly 360 when 360 is added, which the last test turns into 0.
float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
}  // namespace

// Writes out only on success, so a caller's colour survives bad text. Without an alpha pair alpha
// stays 1: "#FF8000" gives 1, about 0.502, 0 and 1.
bool Color::parseHex(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hexDigit(text[1 + i * 2]), lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

Color Color::hex(std::string_view text) {
    Color c;
    [[maybe_unused]] bool ok = parseHex(text, c);
    assert(ok && "Color::hex needs #RRGGBB or #RRGGBBAA");
    return c;
}

bool Color::operator==(const Color& o) const {
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    // Colours count as equal within a distance of about 0.00001, which absorbs float error yet
    // still separates neighbouring byte values, 1/255 apart.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float inverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 4 gives 0.6.
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}
Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

Vec3 normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > kEpsilonNormal ? v / len : Vec3(0);
}

float moveTowards(float current, float target, float maxDelta) {
    // Landing on the target exactly prevents overshoot: from 0 to 10 in steps of 3 the values are
    // 3, 6, 9, 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float roundHalfEven(float v) {
    return std::nearbyint(v);
}  // default rounding mode is to-nearest-even
int roundToInt(float v) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

Quat eulerToQuat(const Vec3& d) {
    // The rightmost factor acts first, so a vector is turned about Z, then X, then Y.
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

Vec3 quatToEuler(const Quat& qIn) {
    // Inverse of Y * X * Z: the rotation matrix's third column is forward, its second row gives the pitch.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Beyond roughly 89.2 degrees of pitch, yaw and roll turn about the same axis and can't be
    // told apart; the other branch sets roll to 0 and puts the whole turn into yaw.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalized(forward);
    if (f == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward their cross product vanishes, so the X axis replaces up:
    // forward (0, 1, 0) then gives right (0, 0, 1).
    if (glm::length(r) < kEpsilonNormal) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    // Rounding may carry the cosine just outside -1 to 1, and the clamp keeps acos from returning
    // NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

int32_t saturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits because signed 32-bit overflow is undefined; 2147483647 plus 1 stays
    // 2147483647.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace engine
