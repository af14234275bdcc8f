/*
 * Flies the rig's truck from standing on its wheels through take-off and a climb to level flight,
 * with the stick as the only control after the wings go out. The phases build on each other: the
 * climbed height is the floor for the level phase.
 */
#include <cmath>

#include "truck_rig.h"

using namespace engine;
using gamevehicle_test::TruckRig;

namespace {

using Flight = TruckRig;

// Nose above the horizon in degrees.
float noseUp(const Transform& t) {
    // Rounding can leave y a hair beyond 1, where asin would give NaN.
    return glm::degrees(std::asin(std::clamp(t.forward().y, -1.0f, 1.0f)));
}

TEST_F(Flight, WithTheWingsOutTakesOffClimbsOnTheStickAndLevelsWhenItIsCentred) {
    step(50);  // settle on the wheels
    cs->Fly();
    axes(0, 1);  // "Vertical" 1: pitch input -1, nose up
    // 500 steps are 10 s; the cap makes a truck that never takes off fail the assertion below
    // instead of looping forever.
    int frames = 0;
    while (cs->currentControl == ControlsSwitcher::Control::Car && frames++ < 500) step();
    ASSERT_EQ(cs->currentControl, ControlsSwitcher::Control::Aeroplane)
        << "never passed speed 10 on the wheels";
    step();
    EXPECT_FLOAT_EQ(flight->pitchInput(), -1) << "the stick held up asks for the nose up";

    step(250);
    const float climbed = height();
    EXPECT_GT(climbed, 20) << "five seconds of full stick leave the ground well behind";
    EXPECT_GT(noseUp(truck->transform()), 15);
    EXPECT_GT(body->velocity().y, 5) << "still climbing";
    EXPECT_GT(flight->throttle(), 0.9f);

    axes(0, 0);
    step(500);
    EXPECT_LT(std::abs(noseUp(truck->transform())), 5) << "a centred stick levels the nose";
    EXPECT_LT(std::abs(truck->transform().right().y), std::sin(glm::radians(5.0f))) << "and the wings";
    EXPECT_GT(height(), climbed) << "a level truck keeps its height";
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Aeroplane);
}

}  // namespace
