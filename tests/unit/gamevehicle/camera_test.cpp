/*
 * Runs camera components through engine frames and checks where they settle: a chase camera's
 * speed and field of view, a pivot that a touch drag swings about the truck, and a follower that
 * eases to its target. Tests set a velocity, touches or poses, advance time with step, then read
 * the components. The truck stays at the origin in the orbit tests, so the pivot's own position is
 * also its offset from the truck. A press made by drag stays down until lift is called.
 */
#include <cmath>

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/FollowTargetCamera.h"
#include "game/cameras/RCC_Camera.h"
#include "platform/render/camera.h"
#include "truck_rig.h"

using namespace engine;
using gamevehicle_test::TempStore;

namespace {

// The driving camera rig (chase camera, orbit pivot, lens) behind a body that coasts on its own.
struct Rig : ::testing::Test {
    Engine engine;
    TempStore prefs{engine};
    GameObject* rig = nullptr;
    GameObject* pivot = nullptr;
    RCC_Camera* chase = nullptr;
    CamRotateAround* orbit = nullptr;
    Camera* lens = nullptr;
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        engine.addSystem(std::make_unique<InputSystem>());
        truck = engine.createObject("Truck");
        truck->addComponent<BoxCollider>()->setSize({2, 2, 5});
        body = truck->addComponent<Rigidbody>();
        body->setUseGravity(false);
        rig = engine.createObject("MainCamera");
        pivot = engine.createObject("Pivot", rig);
        lens = engine.createObject("Lens", pivot)->addComponent<Camera>();
        orbit = pivot->addComponent<CamRotateAround>();
        orbit->Target = truck;
        chase = rig->addComponent<RCC_Camera>();
        // One frame runs here, so a test starts with components that have already been through a
        // frame.
        step();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
};

TEST_F(Rig, ChaseSpeedIsTheTargetsForwardSpeedInKilometresPerHour) {
    chase->_playerCar(truck);  // the property binds as SetPlayerCar does
    ASSERT_EQ(chase->playerRigid.get(), body);
    struct Case {
        float metresPerSecond, speed, fieldOfView;
    };
    // 250 / 3.6 is 69.4 m/s and must read as 250 km/h. The view widens from 55 at rest to 65 at
    // 250, so half that speed gives 60. Reversing keeps its minus sign in the speed but widens the
    // view just as much.
    const Case cases[] = {{0, 0, 55}, {250 / 3.6f, 250, 65}, {-250 / 3.6f, -250, 65}, {125 / 3.6f, 125, 60}};
    for (const Case& c : cases) {
        body->setVelocity(truck->transform().forward() * c.metresPerSecond);
        step(400);
        EXPECT_NEAR(chase->speed, c.speed, 0.05f) << c.metresPerSecond << " m/s";
        EXPECT_NEAR(chase->targetFieldOfView, c.fieldOfView, 0.01f) << c.metresPerSecond << " m/s";
        EXPECT_NEAR(lens->fieldOfView, c.fieldOfView, 0.01f) << "the lens eases to it";
    }
}

struct Orbit : Rig {
    // Window pixels of the default 1280 x 720 screen: the drag region is x 320..960, y 180..540.
    void drag(Vec2 from, Vec2 by, int frames) {
        Input::injectTouch(1, PointerAction::Down, from.x, from.y);
        step();
        for (int i = 1; i <= frames; ++i) {
            // Counting from 1 makes the last move land exactly on from + by: 60 pixels over 30
            // frames is 2 pixels a frame. The finger is still down when this returns.
            Vec2 p = from + by * (float(i) / float(frames));
            Input::injectTouch(1, PointerAction::Move, p.x, p.y);
            step();
        }
    }
    void lift(Vec2 at) {
        Input::injectTouch(1, PointerAction::Up, at.x, at.y);
        step();
    }
    float pivotYaw() const {
        // Zero looks along +z and positive angles turn towards +x, so a swing to the right gives a
        // positive yaw.
        return glm::degrees(std::atan2(pivot->transform().forward().x, pivot->transform().forward().z));
    }
};

TEST_F(Orbit, ADragAcrossTheMiddleTurnsThePivotAboutTheTruck) {
    EXPECT_EQ(orbit->xWidth, 960);
    EXPECT_EQ(orbit->yHeight, 540);
    // Six behind the truck and three above it, the two numbers that the turn must preserve below.
    pivot->transform().setPosition({0, 3, -6});
    drag({640, 360}, {60, 0}, 30);
    EXPECT_TRUE(orbit->TouchRotate);
    EXPECT_GT(orbit->x, 0);
    EXPECT_GT(pivotYaw(), 10) << "dragging right swings the view round to the right";
    // About the truck: the distance to it is kept, the height too.
    Vec3 offset = pivot->transform().position();
    EXPECT_NEAR(glm::length(Vec2(offset.x, offset.z)), 6, 1e-3f);
    EXPECT_NEAR(offset.y, 3, 1e-4f);

    const float turned = pivotYaw();
    step(10);  // a resting finger keeps the drag and the view
    EXPECT_TRUE(orbit->TouchRotate);
    EXPECT_NEAR(pivotYaw(), turned, 1e-3f);
    lift({700, 360});
    step();
    EXPECT_FALSE(orbit->TouchRotate);
}

TEST_F(Orbit, DragsInTheOuterQuarterOfTheScreenDoNotTurnTheView) {
    // Each finger moves left from its start, away from the middle; the edge itself (x 320) is outside.
    const Vec2 starts[] = {{100, 360}, {1200, 360}, {640, 100}, {640, 650}, {320, 360}};
    for (Vec2 start : starts) {
        // A press and one move without travel; the loop then slides the finger from its start to
        // 36 pixels left. The starts at x 640 stay between the side edges, so their height alone
        // must rule them out.
        drag(start, {0, 0}, 1);
        for (int i = 0; i < 10; ++i) {
            Input::injectTouch(1, PointerAction::Move, start.x - 4 * i, start.y);
            step();
        }
        EXPECT_FALSE(orbit->TouchRotate) << start.x << "," << start.y;
        EXPECT_NEAR(pivotYaw(), 0, 1e-4f) << start.x << "," << start.y;
        // The same touch id is used for each start, so it has to be released before the next
        // press.
        lift(start);
    }
}

TEST_F(Rig, FollowerEasesOntoItsTargetAndLooksAlongItsFlatHeading) {
    auto* follower = engine.createObject("Follower")->addComponent<FollowTargetCamera>();
    auto* target = engine.createObject("Target");
    follower->AssignTarget(target);
    struct Case {
        Vec3 targetEuler, heading;
    };
    // Nose 30 degrees down still gives its heading; a target pointing straight up gives world forward.
    const Case cases[] = {{{30, 90, 0}, {1, 0, 0}}, {{-90, 0, 0}, kForward}};
    for (const Case& c : cases) {
        // Both cases start from the origin facing forward, since the first-step check needs the
        // full gap of 10: 5 per second x 0.02 s closes 0.1 of it, which is 1.
        follower->transform().setPositionAndRotation(Vec3(0), Quat(1, 0, 0, 0));
        target->transform().setPositionAndRotation({10, 0, 0}, eulerToQuat(c.targetEuler));
        step();
        EXPECT_NEAR(follower->transform().position().x, 1, 1e-4f) << "a tenth of the way at 5 per second";
        step(300);
        EXPECT_NEAR(glm::length(follower->transform().position() - Vec3(10, 0, 0)), 0, 1e-3f);
        EXPECT_GT(glm::dot(follower->transform().forward(), c.heading), 0.9999f);
    }
}

}  // namespace
