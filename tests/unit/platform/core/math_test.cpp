/*
 * Pins down the conventions of the maths and random helpers that other code relies on. Rotations
 * are checked by turning the forward and up axes, angles by converting them to a quaternion and
 * back, and the rest by values at the edges of their ranges. The random generator is shared state,
 * so its test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace engine;

namespace {

TEST(Maths, RotationDirectionsFollowTheGameAxes) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // Forward is +z, as the roll case shows; a heading of 90 turns it to +x and a pitch of 90 to
    // -y.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},   // heading right
        {{90, 0, 0}, {0, -1, 0}},  // nose down
        {{0, 0, 90}, {0, 0, 1}},   // roll leaves forward
    };
    for (auto& c : cases) {
        Vec3 f = eulerToQuat(c.euler) * kForward;
        EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-5)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    EXPECT_NEAR(glm::distance(eulerToQuat({0, 0, 90}) * kUp, Vec3(-1, 0, 0)), 0, 1e-5)
        << "roll turns up to the left";
}

TEST(Maths, EulerRoundTripsInZeroTo360) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 200, 5), Vec3(-30, -10, -5)}) {
        Vec3 back = quatToEuler(eulerToQuat(e));
        Quat a = eulerToQuat(e), b = eulerToQuat(back);
        // Different angles can name the same rotation, and so can a quaternion and its negative,
        // so the rotations are compared: an absolute dot product of 1 means equal.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1, 1e-5);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
    }
}

TEST(Maths, BlendsClampAndRoundingGoesToEven) {
    EXPECT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // Both ends are the same, so the plain formula would divide by zero; the result is defined as
    // 0.
    EXPECT_EQ(inverseLerp(3.0f, 3.0f, 5.0f), 0.0f);
    EXPECT_EQ(inverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    // A vector this short counts as having no direction and gives zero.
    EXPECT_EQ(normalized(Vec3(0.000001f, 0, 0)), Vec3(0));
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(roundToInt(2.5f), 2);
    EXPECT_EQ(roundToInt(3.5f), 4);
    EXPECT_EQ(roundToInt(-0.5f), 0);
    EXPECT_TRUE(Color::hex("#E63946") == Color::hex("#E63946FF"));
}

TEST(Maths, RandomRangesAndSeeding) {
    Random::seed(7);
    int first = Random::range(0, 1000);
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000), first);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "the upper bound is excluded";
        float f = Random::range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        sawTop |= v == 2;
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
    // 2 is the largest value allowed; missing it in 2000 draws out of three values is practically
    // impossible.
    EXPECT_TRUE(sawTop);
}

}  // namespace
