/*
 * Checks how ControlsSwitcher takes a truck between its car and aeroplane modes. The Hover tests
 * exercise the decision itself: they set the body's velocity, ask for flight through Fly() or a
 * key, run frames and read the state back. The Switcher tests use the full TruckRig and mostly
 * call the switch methods directly, then look at what changed on the body, wheels, wings, audio
 * and exhaust. WithController adds a canvas_handler so that the same calls can be checked against
 * two buttons. The request (IsFly) and the mode (currentControl) are separate state, and the tests
 * read each on its own.
 */
#include <cmath>

#include "app/platform_setup.h"
#include "game/flow/canvas_handler.h"
#include "truck_rig.h"

using namespace engine;
using gamevehicle_test::TempStore;
using gamevehicle_test::TruckRig;

namespace {

// A floating body with only the switcher: no gravity, no drag, nothing else moves it, so the speed
// the decision reads is exactly the speed the test set.
struct Hover : ::testing::Test {
    Engine engine;
    TempStore prefs{engine};
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    ControlsSwitcher* cs = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        installEngineSystems(engine);
        truck = engine.createObject("Truck");
        truck->transform().setPosition({0, 50, 0});
        body = truck->addComponent<Rigidbody>();
        body->setUseGravity(false);
        truck->addComponent<BoxCollider>()->setSize({2, 2, 5});
        cs = truck->addComponent<ControlsSwitcher>();
        // The values are mass, drag and angular drag, in the order the mode test further down
        // reads them back. Drag is 0 in both sets, so a change of mode cannot slow the body
        // between forwardAt() and the check.
        cs->carRigidbodySettings = {1500, 0, 0.05f};
        cs->aeroplaneRigidbodySettings = {1, 0, 2};
        step();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
    // Replaces the whole velocity, so sideways or vertical motion left from earlier frames goes
    // too.
    void forwardAt(float v) { body->setVelocity({0, 0, v}); }
    bool flying() const { return cs->currentControl == ControlsSwitcher::Control::Aeroplane; }
};

TEST_F(Hover, ASlowFlyingTruckLandsOnlyWhileTouchingATrigger) {
    auto* pad = engine.createObject("LandingPad");
    // The pad's box spans 190 to 210 in z and -2 to 2 in y. The truck flies at height 50 near z =
    // 0, so the slow stretch below passes without touching a trigger.
    pad->transform().setPosition({0, 0, 200});
    auto* box = pad->addComponent<BoxCollider>();
    box->setSize({20, 4, 20});
    box->setIsTrigger(true);

    cs->Fly();
    forwardAt(20);
    step();
    ASSERT_TRUE(flying());
    forwardAt(5);
    step(10);
    EXPECT_TRUE(flying()) << "slow in the open air keeps the mode";

    // Puts the truck in the middle of the pad and then stops it, so that low speed and a touched
    // trigger hold together.
    truck->transform().setPosition({0, 0, 200});
    forwardAt(0);
    step(2);
    EXPECT_TRUE(cs->OnGround);
    EXPECT_FALSE(flying());

    truck->transform().setPosition({0, 50, 0});
    step(2);
    EXPECT_FALSE(cs->OnGround);
    EXPECT_FALSE(flying()) << "leaving the trigger keeps the car model";
}

TEST_F(Hover, TheDesktopKeyRequestsFlightInTheCarAndDrivingInTheAir) {
    for (auto mode : {ControlsSwitcher::Control::Car, ControlsSwitcher::Control::Aeroplane}) {
        // Mode and flag are written directly, without a switch call, so each pass starts from a
        // matching pair whatever the last one left. In the car the key takes IsFly from false to
        // true, in the air from true to false.
        cs->currentControl = mode;
        cs->IsFly = mode == ControlsSwitcher::Control::Aeroplane;
        Input::injectKeyDown(Key::F);
        step();
        EXPECT_EQ(cs->IsFly, mode == ControlsSwitcher::Control::Car);
    }
}

TEST_F(Hover, AKnockThrowsSparksAtTheFirstContactUnlessTheyAreStillFlying) {
    auto* holder = engine.createObject("ContactSparks", truck);
    // The holder stays off until the particle settings are in place. Were the system to play on
    // waking, isPlaying() could be true before any knock and the loop below would end at once.
    holder->setActive(false);
    auto* sparks = holder->addComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->emissionEnabled = false;
    sparks->looping = false;
    sparks->duration = 0.5f;
    holder->setActive(true);
    cs->contactSparkeObj = holder;
    cs->contactSparke = sparks;
    auto* wall = engine.createObject("Wall");
    wall->transform().setPosition({0, 50, 10});
    wall->addComponent<BoxCollider>()->setSize({20, 20, 1});

    // The truck's box reaches 2.5 ahead of its centre and the wall's face is at 10 - 0.5 = 9.5,
    // which leaves a gap of 7. At 15 * 0.02 = 0.3 a frame that closes in about 24 frames, inside
    // the limit of 40.
    forwardAt(15);
    for (int i = 0; i < 40 && !sparks->isPlaying(); ++i) step();
    ASSERT_TRUE(sparks->isPlaying());
    EXPECT_TRUE(sparks->emissionEnabled);
    EXPECT_NEAR(holder->transform().position().z, 9.5f, 0.2f) << "on the wall's face";
    const Vec3 first = holder->transform().position();
    // No frame runs between the two readings, so the 0.5 s burst is still playing and the truck
    // cannot have carried its child along. That is why the positions can be compared exactly.
    cs->CollisionParticles({5, 5, 5});
    EXPECT_EQ(holder->transform().position(), first) << "a second knock while they fly is ignored";
}

using Switcher = TruckRig;

TEST_F(Switcher, ChangingWingsWhileFlyingReplaysTheOpeningOnTheNewSet) {
    cs->Fly();
    // 60 frames are 1.2 s, long enough for the delayed call that shows the wing shadow. After the
    // change of wings 55 frames, or 1.1 s, have to be enough again.
    step(60);
    ASSERT_TRUE(shadowWings->activeSelf());
    // The stored number is an index into Wings, and ChangeWings() reads it from the settings, so
    // it has to be written before the call.
    Prefs::setInt("0CarWings", 1);
    cs->ChangeWings();
    EXPECT_FALSE(wingSets[0]->activeSelf());
    EXPECT_TRUE(wingSets[1]->activeSelf());
    EXPECT_EQ(cs->anim.get(), wingSets[1]->getComponent<Animation>());
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_TRUE(wingSets[1]->getComponent<Animation>()->isPlaying("WingsOn"));
    step(55);
    EXPECT_TRUE(shadowWings->activeSelf());
}

TEST_F(Switcher, AStoredWingSetOutsideTheTrucksSetsShowsNoneAndSaysSo) {
    // Only indices 0 and 1 exist in the rig. For 9 the switcher hides both sets and clears anim
    // instead of keeping the previous set.
    Prefs::setInt("0CarWings", 9);
    cs->ChangeWings();
    EXPECT_FALSE(wingSets[0]->activeSelf());
    EXPECT_FALSE(wingSets[1]->activeSelf());
    EXPECT_EQ(cs->anim.get(), nullptr);
    EXPECT_TRUE(Log::contains("Stored wing set 9 of truck 0 is not one of its 2 sets"));
    cs->Fly();  // nothing to animate, and nothing breaks
    EXPECT_TRUE(cs->IsFly);
}

TEST_F(Switcher, EachModeAppliesItsSettingsAndComponents) {
    ASSERT_EQ(cs->currentControl, ControlsSwitcher::Control::Car);
    EXPECT_FALSE(boost->activeSelf());
    cs->SwitchToAeroplaneController();
    EXPECT_FLOAT_EQ(body->mass(), 1);
    EXPECT_FLOAT_EQ(body->drag(), 0.05f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 2);
    for (WheelCollider* w : wheels) {
        EXPECT_FLOAT_EQ(w->mass, 1);
        EXPECT_FLOAT_EQ(w->suspensionDistance, 0.2f);
        EXPECT_FLOAT_EQ(w->forceAppPointDistance, 0.2f);
        EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 60);
        EXPECT_FLOAT_EQ(w->suspensionSpring.damper, 8);
    }
    // Folded: +40 degrees about forward for wheels 0 and 2, -40 for 1 and 3.
    for (int i = 0; i < 4; ++i) {
        Quat q = meshes[i]->transform().localRotation();
        float expected = i % 2 == 0 ? 40.0f : -40.0f;
        // The angle alone is 40 for both sides because the sign sits in the axis. The dot product
        // with forward is 1 or -1, so multiplying by 40 gives the signed angle.
        EXPECT_NEAR(glm::degrees(glm::angle(q)), 40, 1e-3f);
        EXPECT_NEAR(glm::dot(glm::axis(q), kForward) * 40, expected, 1e-3f);
    }
    EXPECT_TRUE(boost->activeSelf());
    EXPECT_TRUE(flight->enabled());
    EXPECT_TRUE(flightInput->enabled());
    EXPECT_TRUE(planeAudio->enabled());
    EXPECT_FALSE(car->enabled());
    EXPECT_FALSE(carInput->enabled());
    EXPECT_FALSE(carAudio->enabled());
    ASSERT_NE(carAudio->lowAccel(), nullptr);
    EXPECT_FLOAT_EQ(carAudio->lowAccel()->volume(), 0);

    cs->SwitchToCarController();
    EXPECT_FLOAT_EQ(body->mass(), 1500);
    EXPECT_FLOAT_EQ(wheels[0]->suspensionSpring.spring, 35000);
    // Unfolding has to end at no rotation, not at a further turn on top of the 40 degrees.
    EXPECT_NEAR(glm::angle(meshes[0]->transform().localRotation()), 0, 1e-5f);
    EXPECT_FALSE(boost->activeSelf());
    EXPECT_FALSE(flight->enabled());
    EXPECT_FALSE(flightInput->enabled());
    EXPECT_FALSE(planeAudio->enabled());
    EXPECT_TRUE(car->enabled());
    EXPECT_TRUE(carInput->enabled());
    EXPECT_TRUE(carAudio->enabled());
}

TEST_F(Switcher, WithoutWheelCollidersASwitchOnlyLogs) {
    cs->wheelColliders.clear();
    cs->SwitchToAeroplaneController();
    EXPECT_TRUE(Log::contains("Car Changing To Aeroplane!"));
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Car);
    // The rig sets no mass on the body itself, so 1500 also shows that the car settings were
    // applied at the start and survived the refused switch.
    EXPECT_FLOAT_EQ(body->mass(), 1500);
    EXPECT_TRUE(car->enabled());
}

TEST_F(Switcher, BoosterExhaustTakesTheBoostColourAndShorterLife) {
    // 0.5 and 0.25 of 255 are 127.5 and 63.75: the halves go to the even neighbour.
    EXPECT_EQ(cs->DefaultColor, (Color32{128, 64, 255, 255}));
    EXPECT_EQ(cs->NosColor, (Color32{0, 150, 250, 190}));
    cs->NosEffect(true);
    EXPECT_EQ(exhaust->startColor, (Color{0, 150 / 255.0f, 250 / 255.0f, 190 / 255.0f}));
    EXPECT_FLOAT_EQ(exhaust->startLifetime, 0.7f);
    EXPECT_FLOAT_EQ(exhaust->startSpeed, 5);
    cs->NosEffect(false);
    // The colour comes back from the byte copy in DefaultColor, so red is 128 / 255, about 0.502,
    // and not the 0.5 the rig gave the exhaust.
    EXPECT_EQ(exhaust->startColor, (Color{128 / 255.0f, 64 / 255.0f, 1, 1}));
    EXPECT_FLOAT_EQ(exhaust->startLifetime, 1);
}

// The gameplay controller with only the two buttons the switcher shows and hides.
struct WithController : TruckRig {
    GameObject* boosterButton = nullptr;
    GameObject* robotButton = nullptr;
    void SetUp() override {
        // The base builds the engine systems and the truck first, so the switcher has already run
        // a frame before a canvas_handler exists.
        TruckRig::SetUp();
        auto* ui = engine.createObject("Canvas");
        auto* ch = ui->addComponent<canvas_handler>();
        boosterButton = engine.createObject("BoosterBtn", ui);
        robotButton = engine.createObject("robotButton", ui);
        ch->truck().BoosterBtn = boosterButton;
        ch->robot().robotButton = robotButton;
        step();
    }
};

TEST_F(WithController, FlyHidesTheRobotButtonAndOnlyFlightShowsTheBooster) {
    cs->Fly();
    EXPECT_FALSE(robotButton->activeSelf());
    EXPECT_TRUE(cs->anim->isPlaying("WingsOn"));
    cs->SwitchToAeroplaneController();
    EXPECT_TRUE(boosterButton->activeSelf());
    // The second call withdraws the request made by the first, which brings the robot button back
    // and folds the wings. The booster button changes with the switch methods.
    cs->Fly();
    EXPECT_TRUE(robotButton->activeSelf());
    EXPECT_TRUE(cs->anim->isPlaying("WingsOff"));
    cs->SwitchToCarController();
    EXPECT_FALSE(boosterButton->activeSelf());
}

}  // namespace
