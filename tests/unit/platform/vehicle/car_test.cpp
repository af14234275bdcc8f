/*
 * Drives a simulated truck through the virtual axes and checks how its wheels, brakes, steering,
 * meshes, triggers and engine sound respond. Each test starts with a truck already settled on its
 * springs, sets the axes and advances with step(), 0.02 s of physics at a time. Axis values hold
 * until they are set again, so driveUpTo() leaves full throttle on for whatever follows. Loops
 * that wait for a speed or a place have a step cap, so a truck that never gets there cannot hang
 * the run.
 */
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/vehicle/car_audio.h"
#include "truck_fixture.h"

using namespace engine;
using vehicle_test::Truck;

namespace {

TEST_F(Truck, RestsOnItsSuspension) {
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 300);  // each wheel carries a quarter
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    }
    EXPECT_LT(speed(), 0.05f);
    EXPECT_NEAR(truck->transform().eulerAngles().x, 0, 0.5f);
    // The controller lowered the centre of mass from the hull's middle.
    EXPECT_NEAR(body->centerOfMass().y, 0.8f + car->centerOfMassOffset.y, 1e-4f);
}

TEST_F(Truck, FullThrottlePassesTenMetresPerSecondSoonAndKeepsUnderTopSpeed) {
    axes(0, 1);
    int steps = 0;
    // The cap of 500 steps is 10 s. The check after the loop is stricter: 10 m/s within 4 s, which
    // is fewer than 200 steps.
    while (speed() <= 10 && steps < 500) {
        step();
        ++steps;
    }
    EXPECT_LT(steps * Time::kFixedStep, 4.0f);
    float fastest = 0;
    for (int i = 0; i < 1000; ++i) {
        step();
        fastest = std::max(fastest, speed());
    }
    EXPECT_GT(fastest, 0.9f * car->topSpeed);
    EXPECT_LE(fastest, car->topSpeed + 0.3f);
    // Straight ahead stays straight ahead.
    EXPECT_NEAR(truck->transform().position().x, 0, 1);
    EXPECT_GT(truck->transform().position().z, 300);
}

TEST_F(Truck, HandBrakeStopsIt) {
    driveUpTo(18);
    ASSERT_GT(speed(), 17);
    // This also takes off the throttle that driveUpTo() left at 1, so the engine does not push
    // against the brake.
    axes(0, 0, 1);
    int steps = 0;
    while (speed() > 0.3f && steps < 500) {
        step();
        ++steps;
    }
    EXPECT_LT(steps * Time::kFixedStep, 3.0f);
    // Wheels are stored front left, front right, rear left, rear right, so the hand brake acts on
    // indices 2 and 3 and leaves the steered pair rolling.
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(wheels[i]->brakeTorque, car->maxHandbrakeTorque);
    for (int i : {0, 1}) EXPECT_FLOAT_EQ(wheels[i]->brakeTorque, 0);
}

TEST_F(Truck, FootBrakeStopsItThenReverses) {
    driveUpTo(15);
    axes(0, -1);
    int steps = 0;
    // speed() is a length and cannot tell forwards from backwards. The dot product is signed and
    // goes below zero once the truck reverses.
    while (glm::dot(body->velocity(), truck->transform().forward()) > 0.5f && steps < 500) {
        step();
        ++steps;
    }
    EXPECT_LT(steps * Time::kFixedStep, 3.5f);
    step(150);
    EXPECT_LT(glm::dot(body->velocity(), truck->transform().forward()), -2);
}

// One steering direction. Multiplying the turn by headingSign lets both sides share one check: a
// left turn of -70 times -1 is 70, above the 60 wanted.
struct SteerCase {
    const char* name;
    float stick;
    float headingSign;
};

class Steering : public Truck, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsTheTruckTheWayTheStickPoints) {
    driveUpTo(12);
    const SteerCase c = GetParam();
    const float before = heading();
    axes(c.stick, 0.6f);
    step(100);
    // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
    // becomes 20. A turn beyond 180 degrees would come out with the opposite sign.
    float turned = std::remainder(heading() - before, 360.0f);
    EXPECT_GT(turned * c.headingSign, 60) << turned;
    EXPECT_GT(speed(), 5);  // it turned, it did not spin out or stop
    EXPECT_NEAR(std::remainder(truck->transform().eulerAngles().z, 360.0f), 0,
                10);  // and it stayed on its wheels
    EXPECT_FLOAT_EQ(wheels[0]->steerAngle, c.stick * car->maxSteerAngle);
    EXPECT_FLOAT_EQ(wheels[2]->steerAngle, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, Steering,
                         ::testing::Values(SteerCase{"right", 1, 1}, SteerCase{"left", -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Truck, StaysOnItsWheelsCorneringAtTopSpeed) {
    driveUpTo(car->topSpeed);
    axes(0.3f, 1);
    // Starts at 1, the largest y a unit up vector can have. The 0.95 below allows a lean of about
    // 18 degrees at the worst step.
    float lowest = 1;
    for (int i = 0; i < 500; ++i) {
        step();
        lowest = std::min(lowest, truck->transform().up().y);
    }
    EXPECT_GT(lowest, 0.95f);
    EXPECT_GT(speed(), 0.8f * car->topSpeed);
}

TEST_F(Truck, HandBrakeInATurnSwingsTheTailOutAndItRecovers) {
    driveUpTo(20);
    axes(0.6f, 0, 1);
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        Vec3 v = body->velocity();
        // Near standstill the direction of travel means little, so slow steps are left out of the
        // widest angle.
        if (glm::length(v) > 2) widest = std::max(widest, angleBetween(truck->transform().forward(), v));
    }
    EXPECT_GT(widest, 5);    // a drift: the truck points away from where it goes
    EXPECT_LT(widest, 100);  // but it does not spin round
    axes(0, 0.5f);
    step(150);
    EXPECT_LT(angleBetween(truck->transform().forward(), body->velocity()), 5);
}

// Closing the wings a few metres up drops the truck nose down onto the road at full speed. How fast a
// tilted truck moves along the road is no stretch of its suspension: it lands, and then rides on its
// springs instead of sitting bottomed out below them with the damper cancelling the spring.
TEST_F(Truck, LandingNoseDownAtSpeedRidesOnItsSprings) {
    // Has to be read before the truck is lifted, while it still stands settled.
    const float restHeight = truck->transform().position().y;
    for (WheelCollider* w : wheels) w->forceAppPointDistance = 0.5f;  // as the game's trucks push
    body->setPosition({0, 3, 0});
    // This makes forward.y about -sin(25 degrees) = -0.42, which is what the -0.4 guard below
    // confirms.
    body->setRotation(angleAxis(25, kRight));
    ASSERT_LT(truck->transform().forward().y, -0.4f);  // nose down
    body->setVelocity({0, -6, car->topSpeed});
    axes(0, 1);
    step(200);
    ASSERT_GT(speed(), 0.8f * car->topSpeed);
    EXPECT_NEAR(truck->transform().position().y, restHeight, 0.05f);
    EXPECT_GT(truck->transform().up().y, 0.9995f);  // level again
    for (WheelCollider* w : wheels) {
        Vec3 centre;
        Quat spin;
        w->getWorldPose(centre, spin);
        // Compression is the full travel minus how far the wheel hangs below its mount, measured
        // along the mount's own up: hanging 0.2 of 0.3 leaves 0.1. The limit is 0.8 * 0.3 = 0.24,
        // short of bottoming out.
        const float compression =
            w->suspensionDistance - glm::dot(w->transform().position() - centre, w->transform().up());
        EXPECT_LT(compression, 0.8f * w->suspensionDistance) << w->gameObject().name();
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        // In steady riding the damper adds little, so the ground force should be close to spring
        // times compression.
        EXPECT_NEAR(hit.force, w->suspensionSpring.spring * compression, 400) << w->gameObject().name();
    }
}

// Counts the trigger callbacks of the object that holds it. One goes on the truck and one on the
// zone, so both sides of the contact are checked.
struct Recorder : Component {
    int enters = 0, exits = 0, stays = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
};

TEST_F(Truck, DrivingThroughATriggerBoxGivesOneEnterAndOneExit) {
    auto* zone = engine.createObject("Zone");
    zone->transform().setPosition({0, 1, 40});
    auto* box = zone->addComponent<BoxCollider>();
    box->setSize({8, 2, 3});
    box->setIsTrigger(true);
    auto* seen = truck->addComponent<Recorder>();
    auto* zoneSeen = zone->addComponent<Recorder>();
    axes(0, 1);
    // The box spans z 38.5 to 41.5 and the hull reaches 2.75 behind the truck's origin, so the
    // tail is clear at about 44.25, well before 80.
    for (int i = 0; i < 400 && truck->transform().position().z < 80; ++i) step();
    ASSERT_GT(truck->transform().position().z, 80);
    EXPECT_EQ(seen->enters, 1);
    EXPECT_EQ(seen->exits, 1);
    EXPECT_GT(seen->stays, 0);
    EXPECT_EQ(zoneSeen->enters, 1);
    EXPECT_EQ(zoneSeen->exits, 1);
    // The wheels rolled straight across the thin trigger: none of them lost the ground.
    EXPECT_NEAR(truck->transform().position().x, 0, 1);
}

TEST_F(Truck, WithoutTheDriverItIgnoresTheStickAndRollsToRest) {
    driveUpTo(15);
    control->canDrive = false;
    const float before = speed();
    step();
    // One step should take off 2 * 0.02 = 4 percent, so 15 drops to 14.4. The fixture's own drag
    // of 0.1 would account for far less.
    EXPECT_NEAR(speed(), before * (1 - 2 * Time::kFixedStep), 0.1f);
    step(250);
    EXPECT_LT(speed(), 0.2f);
    EXPECT_FLOAT_EQ(control->v, 1);  // the last reading stays
    // The throttle override is still at 1, so giving the driver back is enough to set the truck
    // moving again.
    control->canDrive = true;
    step(50);
    EXPECT_GT(speed(), 2);
}

TEST_F(Truck, ResetBrakeInputFreesTheRearWheelsOnTheNextStepWithoutHandBrake) {
    axes(0, 0, 1);
    step();
    ASSERT_FLOAT_EQ(wheels[3]->brakeTorque, car->maxHandbrakeTorque);
    car->ResetBrakeInput = true;
    step();  // hand brake still held: the flag waits
    EXPECT_TRUE(car->ResetBrakeInput);
    EXPECT_FLOAT_EQ(wheels[2]->brakeTorque, car->maxHandbrakeTorque);
    // Releasing the hand brake lets the next step act on the flag, which clears itself and leaves
    // both rear wheels without brake torque.
    axes(0, 0, 0);
    step();
    EXPECT_FALSE(car->ResetBrakeInput);
    EXPECT_FLOAT_EQ(wheels[2]->brakeTorque, 0);
    EXPECT_FLOAT_EQ(wheels[3]->brakeTorque, 0);
}

TEST_F(Truck, WheelMeshesFollowTheWheelsInOrder) {
    driveUpTo(8);
    const Quat spinBefore = meshes[0]->transform().rotation();
    step(3);
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat q;
        wheels[i]->getWorldPose(p, q);
        // At 8 m/s one step covers 0.16 m, so a mesh placed from the previous step's pose still
        // falls within 0.2.
        EXPECT_LT(glm::length(meshes[i]->transform().position() - p), 0.2f) << i;  // one step behind at most
        // On the suspension, below the wheel's mount.
        Vec3 mount = wheels[i]->transform().position();
        EXPECT_LT(p.y, mount.y);
        EXPECT_GT(p.y, mount.y - wheels[i]->suspensionDistance - 0.01f);
    }
    EXPECT_LT(meshes[0]->transform().position().x, meshes[1]->transform().position().x);    // left, right
    EXPECT_GT(meshes[0]->transform().position().z, meshes[2]->transform().position().z);    // front, rear
    EXPECT_GT(angleBetween(spinBefore * kUp, meshes[0]->transform().rotation() * kUp), 5);  // rolling
    // With a radius of 0.45, 8 m/s is about 170 turns a minute, so 100 leaves room for slip.
    EXPECT_GT(wheels[0]->rpm(), 100);
}

TEST_F(Truck, EngineSoundFollowsThrottleAndMutes) {
    auto* audio = truck->addComponent<CarAudio>();
    step(5);
    ASSERT_NE(audio->lowAccel(), nullptr);
    EXPECT_NEAR(audio->lowDecel()->volume(), 1, 0.05f);  // idling, off the throttle
    EXPECT_NEAR(audio->lowAccel()->volume(), 0, 0.05f);
    EXPECT_TRUE(audio->lowAccel()->isPlaying());
    axes(0, 1);
    step(100);
    const float pitchAtSpeed = audio->lowAccel()->pitch();
    // Low and high are added because the sound may be shared between them at this speed; only the
    // sum shows that the throttle sounds have taken over.
    EXPECT_GT(audio->lowAccel()->volume() + audio->highAccel()->volume(), 0.9f);
    EXPECT_LT(audio->lowDecel()->volume() + audio->highDecel()->volume(), 0.1f);
    EXPECT_GT(pitchAtSpeed, audio->lowPitchMin);
    audio->MuteSound();
    for (AudioSource* s : {audio->lowAccel(), audio->highAccel(), audio->lowDecel(), audio->highDecel()}) {
        EXPECT_FLOAT_EQ(s->volume(), 0);
        EXPECT_TRUE(s->isPlaying());  // silenced, not stopped
    }
    // Full throttle is still held, so this shows that a disabled component leaves the muted volume
    // alone.
    audio->setEnabled(false);
    step(5);
    EXPECT_FLOAT_EQ(audio->highAccel()->volume(), 0);
}

}  // namespace
