/*
 * Drives a camera rig with fixed look-axis values and fixed time steps, then compares its angles,
 * position and cursor lock with values worked out by hand. The fixture builds a tagged player and
 * a rig, pivot and camera nested in that order. Turning shows on the rig object and tilting on the
 * pivot, while lookAngle() and tiltAngle() give the aim that the transforms may still be easing
 * towards. Axis overrides, the time scale and the cursor lock go through static calls, not through
 * the rig.
 */
#include <gtest/gtest.h>

#include "app/platform_setup.h"
#include "platform/character/orbit_camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/render/camera.h"

using namespace engine;

namespace {

struct OrbitRig : ::testing::Test {
    Engine engine;
    // Initialised from `engine`, so it has to stay declared after it: members are initialised in
    // the order they are declared.
    RenderSystem* renderer = installEngineSystems(engine);
    GameObject* rigObject = nullptr;
    GameObject* pivot = nullptr;
    OrbitCameraRig* rig = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        player = engine.createObject("Robot");
        player->setTag("Player");
        player->transform().setPosition({10, 0, 0});
        build();
    }
    // The rig component is added last, when its pivot and camera already exist below it. The
    // pivot's 5 degree roll is there so a test can tell whether tilting preserves it.
    void build() {
        rigObject = engine.createObject("Rig");
        pivot = engine.createObject("Pivot", rigObject);
        pivot->transform().setLocalPosition({0, 1.5f, 0});
        pivot->transform().setLocalEulerAngles({0, 0, 5});
        auto* cam = engine.createObject("Camera", pivot);
        cam->transform().setLocalPosition({0, 0, -4});
        cam->addComponent<Camera>();
        rig = rigObject->addComponent<OrbitCameraRig>();
    }
    void frames(int n, float dt = 1.0f / 50) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Sets a deflection that holds for every following frame until the next call, so look(0, 0) is
    // needed to let go.
    void look(float x, float y) {
        Input::setAxisOverride(axes::kMouseX, x);
        Input::setAxisOverride(axes::kMouseY, y);
    }
};

TEST_F(OrbitRig, LookAxesTurnTheRigAndTiltThePivotWithinTheLimits) {
    EXPECT_EQ(rig->pivot(), &pivot->transform());
    look(2, 0);
    frames(10);
    // Ten frames at a deflection of 2 and 1.5 degrees per unit make 30 degrees.
    EXPECT_NEAR(rig->lookAngle(), 10 * 2 * 1.5f, 1e-3f);
    EXPECT_NEAR(rigObject->transform().eulerAngles().y, 30, 1e-2f);
    // Up on the look axis tilts the view up (negative about X) until tiltMin.
    look(0, 4);
    // Three frames of 4 * 1.5 give 18 degrees upwards. Twenty more would reach -138, so the tilt
    // stops at the limit of -45.
    frames(3);
    EXPECT_NEAR(rig->tiltAngle(), -18, 1e-3f);
    frames(20);
    EXPECT_NEAR(rig->tiltAngle(), -45, 1e-3f);
    look(0, -10);
    // Twenty frames of 15 degrees downwards from -45 would end at 255, well past the other limit
    // of 75.
    frames(20);
    EXPECT_NEAR(rig->tiltAngle(), 75, 1e-3f);
    // The pivot keeps its own roll from the scene.
    EXPECT_NEAR(pivot->transform().localEulerAngles().x, 75, 1e-2f);
    EXPECT_NEAR(pivot->transform().localEulerAngles().z, 5, 1e-2f);
}

TEST_F(OrbitRig, VerticalAutoReturnFollowsTheDeflectionAndSpringsBack) {
    rig->verticalAutoReturn = true;
    // In this mode the tilt is set by the deflection instead of adding up, so one frame is enough:
    // half a deflection gives half of -45, and -2 goes no further than the full 75.
    look(0, 0.5f);
    frames(1);
    EXPECT_NEAR(rig->tiltAngle(), -22.5f, 1e-3f);
    look(0, -2);
    frames(1);
    EXPECT_NEAR(rig->tiltAngle(), 75, 1e-3f);
    look(0, 0);
    frames(1);
    EXPECT_NEAR(rig->tiltAngle(), 0, 1e-3f);
}

TEST_F(OrbitRig, SmoothingEasesTowardsTheAimAndAStoppedClockFreezesTheLook) {
    rig->turnSmoothing = 5;
    look(20, 0);
    frames(1);
    EXPECT_NEAR(rig->lookAngle(), 30, 1e-3f);
    // A tenth of the way in a 50th of a second at 5 a second.
    EXPECT_NEAR(rigObject->transform().eulerAngles().y, 3, 0.1f);
    // Letting go leaves the aim at 30, and the rig goes on easing until it gets there.
    look(0, 0);
    frames(100);
    EXPECT_NEAR(rigObject->transform().eulerAngles().y, 30, 0.05f);

    Time::setTimeScale(0);
    // At 30 degrees a frame, five frames would add 150 if a stopped clock still let the look
    // through.
    look(20, 3);
    frames(5);
    Time::setTimeScale(1);
    EXPECT_NEAR(rig->lookAngle(), 30, 1e-3f);
    EXPECT_NEAR(rig->tiltAngle(), 0, 1e-3f);
}

TEST_F(OrbitRig, FollowsItsTargetAtTheChosenTimingAndFindsThePlayerWhenItHasNone) {
    // At 5 a second, a step of 1/50 s covers a tenth of the gap: 1 of the 10 units to the player.
    rig->moveSpeed = 5;
    frames(1);
    // No target: the object tagged "Player" is taken, and the rig moves a tenth of the way per step.
    EXPECT_EQ(rig->target.get(), player);
    EXPECT_NEAR(rigObject->transform().position().x, 1, 1e-3f);
    frames(200);
    EXPECT_NEAR(rigObject->transform().position().x, 10, 1e-3f);

    auto* other = engine.createObject("Other");
    other->transform().setPosition({0, 0, 20});
    rig->target = other;
    // With manual updates, running frames must not move the rig at all; only the explicit call
    // below does.
    rig->updateType = OrbitCameraRig::ManualUpdate;
    frames(10);
    EXPECT_NEAR(rigObject->transform().position().z, 0, 1e-3f);
    rig->manualUpdate();
    EXPECT_GT(rigObject->transform().position().z, 0);
    // An inactive target gives way to the player again.
    rig->updateType = OrbitCameraRig::LateUpdate;
    other->setActive(false);
    frames(1);
    EXPECT_EQ(rig->target.get(), player);
}

TEST_F(OrbitRig, TheCursorIsLockedWhileARigThatAsksForItIsOnAndLetGoWhenItIsOff) {
    Input::injectKeyDown(Key::W);  // played with the keyboard, so a wanted lock is applied
    frames(1);
    EXPECT_FALSE(Input::cursorLocked()) << "a rig that does not ask leaves the cursor alone";

    rig->lockCursor = true;
    // The flag was set while the rig was already on, so it is switched off and on again to make it
    // ask for the lock.
    rigObject->setActive(false);
    rigObject->setActive(true);
    frames(1);
    EXPECT_TRUE(Input::cursorLocked());
    rig->setEnabled(false);
    frames(1);
    EXPECT_FALSE(Input::cursorLocked());
    rig->setEnabled(true);
    frames(1);
    EXPECT_TRUE(Input::cursorLocked()) << "every time it comes on, not only when it first wakes";
    rigObject->setActive(false);
    frames(1);
    EXPECT_FALSE(Input::cursorLocked());

    // Going off always lets go, even for a rig that did not ask.
    rig->lockCursor = false;
    rigObject->setActive(true);
    // The rig has come on without asking, so this lock is not its own, yet switching it off must
    // still release it.
    Input::lockCursor(true);
    frames(1);
    ASSERT_TRUE(Input::cursorLocked());
    rig->setEnabled(false);
    frames(1);
    EXPECT_FALSE(Input::cursorLocked());
}

}  // namespace
