/*
 * Checks that a plane's sounds, control surfaces and propeller follow the flight readings found on
 * the same object. SetUp installs the engine systems and adds a settable flight state. A test then
 * adds the component it examines, changes the readings, runs frames at 60 per second and compares
 * the result with that component's own settings. Surfaces and propeller get 300 frames, five
 * seconds, to reach their targets.
 */
#include <gtest/gtest.h>

#include "app/platform_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/control_surface_animator.h"
#include "platform/vehicle/flight_state.h"
#include "platform/vehicle/propeller_animator.h"

using namespace engine;

namespace {

// Stands in for the game's flight model: the state is set by the test.
struct Flight : Component, FlightState {
    float throttleValue = 0, speed = 0, roll = 0, pitch = 0, yaw = 0;
    float throttle() const override { return throttleValue; }
    // Power is throttle times 40 against a maximum of 40, so power over maximum equals the
    // throttle: 0.5 gives 20 / 40.
    float enginePower() const override { return throttleValue * 40; }
    float maxEnginePower() const override { return 40; }
    float forwardSpeed() const override { return speed; }
    float rollInput() const override { return roll; }
    float pitchInput() const override { return pitch; }
    float yawInput() const override { return yaw; }
    bool airBrakes() const override { return false; }
};

struct Plane : ::testing::Test {
    Engine engine;
    GameObject* truck = nullptr;
    Flight* flight = nullptr;
    void SetUp() override {
        Log::setEcho(false);
        installEngineSystems(engine);
        truck = engine.createObject("Truck");
        flight = truck->addComponent<Flight>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
};

TEST_F(Plane, AudioFollowsThrottleAndSpeedAndMutes) {
    auto* audio = truck->addComponent<AeroplaneAudio>();
    frames(2);
    ASSERT_NE(audio->engineSource(), nullptr);
    EXPECT_FLOAT_EQ(audio->engineSource()->pitch(), audio->engineMinPitch);
    EXPECT_FLOAT_EQ(audio->windSource()->volume(), 0);
    flight->throttleValue = 1;
    // Twice the speed for full wind, so the volume matches windMaxVolume below only if the speed's
    // effect is capped.
    flight->speed = audio->windMaxSpeed * 2;
    frames(1);
    EXPECT_FLOAT_EQ(audio->engineSource()->pitch(), audio->engineMaxPitch);
    EXPECT_FLOAT_EQ(audio->engineSource()->volume(), audio->engineMaxVolume);
    EXPECT_FLOAT_EQ(audio->windSource()->volume(), audio->windMaxVolume);
    // No frame runs between this call and the checks, so muting has to set the volumes at once
    // while the sources keep playing.
    audio->MuteSound();
    EXPECT_FLOAT_EQ(audio->engineSource()->volume(), 0);
    EXPECT_FLOAT_EQ(audio->windSource()->volume(), 0);
    EXPECT_TRUE(audio->engineSource()->isPlaying());
}

TEST_F(Plane, SurfacesTurnWithTheirInputsAboutTheirOwnAxes) {
    auto* left = engine.createObject("AileronL", truck);
    auto* elevator = engine.createObject("Elevator", truck);
    auto* rudder = engine.createObject("Rudder", truck);
    auto* anim = truck->addComponent<ControlSurfaceAnimator>();
    // The third value is the deflection in degrees at full input, and its sign gives the
    // direction: roll 1 with -20 gives -20, pitch -0.5 with 15 gives -7.5.
    anim->surfaces = {{left, ControlSurface::Aileron, -20},
                      {elevator, ControlSurface::Elevator, 15},
                      {rudder, ControlSurface::Rudder, 30}};
    flight->roll = 1;
    flight->pitch = -0.5f;
    flight->yaw = 1;
    frames(300);
    // The angle alone has no direction: a turn of -20 about right reads as 20 about left. The side
    // the axis points to restores the sign.
    auto angleAbout = [](GameObject* g, const Vec3& axis) {
        Quat q = g->transform().localRotation();
        float a = glm::degrees(glm::angle(q));
        return glm::dot(glm::axis(q), axis) < 0 ? -a : a;
    };
    EXPECT_NEAR(angleAbout(left, kRight), -20, 0.1f);
    EXPECT_NEAR(angleAbout(elevator, kRight), -7.5f, 0.1f);
    EXPECT_NEAR(angleAbout(rudder, kUp), 30, 0.1f);
    flight->roll = flight->pitch = flight->yaw = 0;
    frames(300);
    EXPECT_NEAR(glm::degrees(glm::angle(left->transform().localRotation())), 0, 0.1f);
}

TEST_F(Plane, PropellerSpinsFasterWithThrottle) {
    auto* prop = engine.createObject("Propeller", truck);
    auto* anim = truck->addComponent<PropellerAnimator>();
    anim->propeller = prop;
    frames(300);
    EXPECT_NEAR(anim->rpm(), anim->idleRpm, 1);
    flight->throttleValue = 1;
    frames(300);
    EXPECT_NEAR(anim->rpm(), anim->maxRpm, 5);
    // The spin is about the propeller's forward axis only.
    Vec3 nose = prop->transform().localRotation() * kForward;
    // Spin about z keeps the nose at z = 1 for any blade angle, while a tilt of one degree would
    // give about 0.99985 and fail.
    EXPECT_NEAR(nose.z, 1, 1e-4f);
}

}  // namespace
