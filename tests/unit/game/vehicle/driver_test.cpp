/*
 * Checks the driver's pose while the truck is steered: the hands holder and the wheel turn with
 * the steering value and come back when it is let go, and inverse kinematics carries the right
 * hand onto the wheel's grip. The fixture builds truck, seat and arm in code; the tests write the
 * car input's `h` or the handler's `IkActive`, run frames of one physics step and read the result
 * from the transforms. The last test adds a second truck, because it needs a holder that starts
 * tilted.
 */
#include <cmath>

#include "app/platform_setup.h"
#include "game/vehicle/CarDriverHandler.h"
#include "platform/anim/animator.h"
#include "truck_rig.h"

using namespace engine;
using gamevehicle_test::TempStore;

namespace {

// A seated driver: the truck's car input (left off, so its steering value is what the test sets), a
// hands holder and a wheel, and a right arm of two bones for the animator to bend.
struct Driver : ::testing::Test {
    // Has to stay the first member: the two initialisers below use it, and `prefs` is destroyed
    // before it.
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    TempStore prefs{engine};
    CarUserControl* control = nullptr;
    CarDriverHandler* driver = nullptr;
    Animator* animator = nullptr;
    GameObject* hands = nullptr;
    GameObject* wheel = nullptr;
    GameObject* hand = nullptr;
    GameObject* grip = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        auto* truck = engine.createObject("Truck");
        // Inactive until everything is wired up, so the handler does not go live before its hands,
        // wheel and grip are set.
        truck->setActive(false);
        control = truck->addComponent<CarUserControl>();
        control->setEnabled(false);
        auto* seat = engine.createObject("Driver", truck);
        hands = engine.createObject("Hands", seat);
        wheel = engine.createObject("SteeringWheel", seat);
        wheel->transform().setLocalRotation(eulerToQuat({30, 0, 0}));
        auto* shoulder = engine.createObject("Shoulder", seat);
        shoulder->transform().setLocalPosition({0.3f, 1.4f, 0});
        auto* elbow = engine.createObject("Elbow", shoulder);
        elbow->transform().setLocalPosition({0, -0.3f, 0.2f});
        hand = engine.createObject("Hand", elbow);
        hand->transform().setLocalPosition({0, -0.2f, 0.2f});
        grip = engine.createObject("Grip", wheel);
        // Within the arm's reach: the bones are 0.36 and 0.28 long, 0.64 together, and the grip is
        // 0.55 from the shoulder. Farther than 0.64, the hand could not be pinned to it. The
        // position is in world space, so the wheel's tilt does not shift it.
        grip->transform().setPosition({0.2f, 1.2f, 0.5f});

        animator = seat->addComponent<Animator>();
        AnimatorState sitting;
        sitting.name = "Sit";
        animator->states.push_back(sitting);
        animator->ikPass = true;
        animator->rightHand.upper = shoulder;
        animator->rightHand.middle = elbow;
        animator->rightHand.end = hand;
        driver = seat->addComponent<CarDriverHandler>();
        driver->hands = hands;
        driver->SteeringWheel = wheel;
        driver->IKPoints.RightHand = grip;
        truck->setActive(true);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
    // Signed angle of the turned right axis in the xy plane: a turn of -24° takes it to (0.91,
    // -0.41) and reads -24. It only means something while the rotation is about z alone.
    static float turnAboutZ(const GameObject* g) {
        Vec3 right = g->transform().localRotation() * kRight;
        return glm::degrees(std::atan2(right.y, right.x));
    }
};

TEST_F(Driver, HandsTurnWithTheSteeringUpToTheLimitAndSpringBackOnRelease) {
    // SetUp assigns neither of these, so the handler has found both by itself.
    ASSERT_EQ(driver->_CarUserControl.get(), control);
    ASSERT_EQ(driver->animator.get(), animator);
    control->h = 1;
    step();
    EXPECT_NEAR(driver->rotateAmount, -2, 1e-5f) << "1 x 5 x -2 x clamp(10 x 0.02)";
    step(60);
    // The z of the holder's rotation may differ from the start by at most 0.2: a turn of about 23°,
    // overshot by at most one step of 2°.
    const float held = turnAboutZ(hands);
    // The z of a turn by angle a is sin(a / 2), so 0.2 is 23.07°. In steps of 2° the first angle
    // past it is 24°, with z 0.208, inside the 0.02 allowed below.
    EXPECT_LT(held, -23.0f);
    EXPECT_GT(held, -25.2f);
    EXPECT_NEAR(std::abs(hands->transform().localRotation().z), 0.2f, 0.02f);

    control->h = -1;
    step(20);
    EXPECT_NEAR(turnAboutZ(hands), held, 1e-4f) << "at the limit the other way does not turn back either";

    control->h = 0.2f;  // within the dead band counts as released
    step(150);
    // The holder starts unrotated, so an angle of 0 is its starting pose.
    EXPECT_NEAR(glm::angle(hands->transform().localRotation()), 0, 1e-3f);
    // The wheel eases to the hands' starting pose, not back to its own tilt.
    EXPECT_NEAR(glm::angle(wheel->transform().localRotation()), 0, 1e-3f);
}

TEST_F(Driver, InverseKinematicsPinsTheHandToTheWheelOnlyWhenActive) {
    const Vec3 before = hand->transform().position();
    step(2);
    EXPECT_FLOAT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_FLOAT_EQ(animator->getIKRotationWeight(AvatarIKGoal::LeftFoot), 0);
    EXPECT_NEAR(glm::length(hand->transform().position() - before), 0, 1e-5f);

    driver->IkActive = true;
    step();
    // All four goals get full weight, although the fixture supplies a grip and bones for the right
    // hand alone.
    for (AvatarIKGoal g :
         {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
        EXPECT_FLOAT_EQ(animator->getIKPositionWeight(g), 1);
        EXPECT_FLOAT_EQ(animator->getIKRotationWeight(g), 1);
    }
    EXPECT_NEAR(glm::length(hand->transform().position() - grip->transform().position()), 0, 1e-3f);
    EXPECT_LT(angleBetween(hand->transform().forward(), grip->transform().forward()), 0.1f);
}

TEST_F(Driver, ResettingTheHandsRestoresTheirStartingPoseInTheTruck) {
    auto* truck = engine.createObject("Truck2");
    truck->setActive(false);
    truck->addComponent<CarUserControl>()->setEnabled(false);
    auto* seat = engine.createObject("Driver", truck);
    auto* holder = engine.createObject("Hands", seat);
    // Tilted from the start, so a reset to no rotation at all would fail the check below.
    holder->transform().setLocalRotation(eulerToQuat({0, 0, 10}));
    auto* handler = seat->addComponent<CarDriverHandler>();
    handler->hands = holder;
    truck->setActive(true);
    truck->getComponent<CarUserControl>()->h = -1;
    step(5);
    // Turned after the steering, to tell a pose kept relative to the truck from one kept in world
    // space: the roll leaves forward alone and the 90° yaw takes it to +X.
    truck->transform().setRotation(eulerToQuat({0, 90, 0}));
    handler->FncResetHandsRot();
    EXPECT_LT(angleBetween(holder->transform().localRotation() * kRight, eulerToQuat({0, 0, 10}) * kRight),
              1e-2f);
    EXPECT_LT(angleBetween(holder->transform().forward(), Vec3(1, 0, 0)), 1e-2f) << "turned with the truck";
}

}  // namespace
