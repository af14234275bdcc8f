#include <cmath>

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
#include "game/cameras/FollowTargetCamera.h"
#include "game/cameras/RCC_Camera.h"
#include "game/flow/canvas_handler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game_fixture.h"
#include "platform/render/camera.h"

using namespace engine;

namespace {

// The driving camera rig of the scene: chase camera, orbit pivot, lens.
struct Chase : game_test::Game {
    GameObject* rig = nullptr;
    GameObject* pivot = nullptr;
    RCC_Camera* chase = nullptr;
    CamRotateAround* orbit = nullptr;
    Camera* lens = nullptr;
    GameObject* truck = nullptr;
    Rigidbody* rb = nullptr;

    void SetUp() override {
        Game::SetUp();
        rig = object("MainCamera");
        pivot = object("Pivot", rig);
        lens = object("Lens", pivot)->addComponent<Camera>();
        orbit = pivot->addComponent<CamRotateAround>();
        chase = rig->addComponent<RCC_Camera>();
        truck = object("Truck");
        rb = floatingBody(truck);
        step();
    }
};

TEST_F(Chase, FieldOfViewWidensWithSpeedFromFiftyFiveToSixtyFive) {
    chase->SetPlayerCar(truck);
    struct Case {
        float speed, fov;
    };
    for (Case c : {Case{0, 55}, Case{125, 60}, Case{250, 65}, Case{1000, 65}, Case{-250, 65}}) {
        SCOPED_TRACE(c.speed);
        chase->speed = c.speed;
        step();  // the chase step runs before the frame's easing of speed
        EXPECT_NEAR(chase->targetFieldOfView, c.fov, 1e-3f);
    }
}

TEST_F(Chase, BindingSnapsOntoTheTargetTiltedTenDegreesThenPullsBehind) {
    truck->transform().setPositionAndRotation({10, 0, 20}, eulerToQuat({0, 90, 0}));
    chase->SetPlayerCar(truck);
    EXPECT_EQ(chase->playerRigid.get(), rb);
    EXPECT_NEAR(glm::length(rig->transform().position() - Vec3(10, 0, 20)), 0, 1e-4f);
    Vec3 euler = rig->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-2f);
    EXPECT_NEAR(euler.y, 90, 1e-2f);
    step(300);
    // Settled behind the truck (it faces +x): TPSDistance back, TPSHeight up, looking at it.
    Vec3 p = rig->transform().position();
    EXPECT_NEAR(p.x, 10 - chase->TPSDistance, 0.05f);
    EXPECT_NEAR(p.z, 20, 0.05f);
    EXPECT_NEAR(p.y, chase->TPSHeight, 0.05f);
    EXPECT_GT(glm::dot(rig->transform().forward(), Vec3(1, 0, 0)), 0.8f);
}

TEST_F(Chase, NothingMovesWithoutATargetOrWhileTheOrbitIsFrozen) {
    rig->transform().setPosition({1, 2, 3});
    step(10);
    EXPECT_EQ(rig->transform().position(), Vec3(1, 2, 3));
    chase->SetPlayerCar(truck);
    Vec3 snapped = rig->transform().position();
    orbit->FreeRotateCam = true;
    step(10);
    EXPECT_EQ(rig->transform().position(), snapped);
}

TEST_F(Chase, AReleasedOrbitEasesBackBehindTheTruck) {
    chase->SetPlayerCar(truck);
    pivot->transform().setLocalRotation(eulerToQuat({0, 60, 0}));
    orbit->TouchRotate = true;  // a finger holds the view
    step(30);
    EXPECT_NEAR(quatToEuler(pivot->transform().localRotation()).y, 60, 1e-2f);
    orbit->TouchRotate = false;
    step(150);
    EXPECT_LT(angleBetween(pivot->transform().localRotation() * kForward, kForward), 1.0f);
}

TEST_F(Chase, ChaseSpeedIsTheTargetsForwardSpeedInKilometresPerHour) {
    chase->_playerCar(truck);  // the property binds as SetPlayerCar does
    ASSERT_EQ(chase->playerRigid.get(), rb);
    struct Case {
        float metresPerSecond, speed, fieldOfView;
    };
    const Case cases[] = {{0, 0, 55}, {250 / 3.6f, 250, 65}, {-250 / 3.6f, -250, 65}, {125 / 3.6f, 125, 60}};
    for (const Case& c : cases) {
        rb->setVelocity(truck->transform().forward() * c.metresPerSecond);
        step(400);
        EXPECT_NEAR(chase->speed, c.speed, 0.05f) << c.metresPerSecond << " m/s";
        EXPECT_NEAR(chase->targetFieldOfView, c.fieldOfView, 0.01f) << c.metresPerSecond << " m/s";
        EXPECT_NEAR(lens->fieldOfView, c.fieldOfView, 0.01f) << "the lens eases to it";
    }
}

// A rescue's passenger walking up to the truck's side, off from its nose to the pavement on either
// side, and out of the far door across the truck, with the chase bound to them: each frame of a walk
// the lens stands off the truck's nose on the side the walk takes (it never jumps across), with the walker and the whole truck in the picture; back on
// the truck, the lens returns behind it.
TEST_F(Chase, AWalkToOrFromTheTruckIsFramedFromOffItsNoseWithTheWalkerAndTheTruckInView) {
    truck->setTag("Player");
    truck->transform().setPositionAndRotation({5, 0, -3}, eulerToQuat({0, 30, 0}));
    const Transform& t = truck->transform();
    GameObject* walker = object("Passenger");
    walker->addComponent<Rigidbody>()->setIsKinematic(true);
    struct Walk {
        const char* name;
        Vec2 from, to;  // metres to the truck's right and ahead of its middle
    };
    for (const Walk& w : {Walk{"to the right door", {8.5f, 0}, {1.6f, 0}}, Walk{"to the left door", {-8.5f, 0}, {-1.6f, 0}},
                          Walk{"nose to the right", {0, 3}, {8.5f, 3}}, Walk{"nose to the left", {0, 3}, {-8.5f, 3}},
                          Walk{"across to the right", {-1.6f, 0}, {8.5f, 0}}}) {
        SCOPED_TRACE(w.name);
        auto at = [&](Vec2 p) { return t.position() + t.right() * p.x + t.forward() * p.y; };
        const Vec3 heading = at(w.to) - at(w.from);
        walker->transform().setPositionAndRotation(at(w.from), lookRotation(heading));
        chase->SetPlayerCar(walker);
        const float side = w.to.x > 0 ? 1.0f : -1.0f;
        for (int i = 0; i <= 60; ++i) {
            walker->transform().setPosition(at(glm::mix(w.from, w.to, float(i) / 60)));
            step();
            const Vec3 lensAt = lens->transform().position() - t.position();
            ASSERT_GT(glm::dot(lensAt, t.forward()), 2) << "frame " << i << ": in front of the truck";
            ASSERT_GT(glm::dot(lensAt, t.right() * side), 2) << "frame " << i << ": on the walk's side";
            const Vec3 points[] = {walker->transform().position(), walker->transform().position() + Vec3(0, 1.8f, 0),
                                   t.position() + t.forward() * 2.0f, t.position() - t.forward() * 2.0f + Vec3(0, 1, 0)};
            for (const Vec3& p : points) {
                const Vec3 px = lens->worldToScreenPoint(p);
                ASSERT_TRUE(px.z > 0 && px.x > 0 && px.x < 1280 && px.y > 0 && px.y < 720)
                    << "frame " << i << ": (" << p.x << ", " << p.y << ", " << p.z << ") out of the view at ("
                    << px.x << ", " << px.y << ")";
            }
        }
    }
    chase->SetPlayerCar(truck);
    step();
    EXPECT_EQ(lens->transform().localPosition(), Vec3(0));
}

struct Orbit : Chase {
    void SetUp() override {
        Chase::SetUp();
        orbit->Target = truck;
    }
    // Window pixels of the default 1280 x 720 screen: the drag region is x 320..960, y 180..540.
    void drag(Vec2 from, Vec2 by, int frames) {
        Input::injectTouch(1, PointerAction::Down, from.x, from.y);
        step();
        for (int i = 1; i <= frames; ++i) {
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
        return glm::degrees(std::atan2(pivot->transform().forward().x, pivot->transform().forward().z));
    }
};

TEST_F(Orbit, ADragAcrossTheMiddleTurnsThePivotAboutTheTruck) {
    EXPECT_EQ(orbit->xWidth, 960);
    EXPECT_EQ(orbit->yHeight, 540);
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

TEST_F(Orbit, TheLookKeysTurnTheViewAsADragDoesAndLetItEaseBack) {
    pivot->transform().setPosition({0, 3, -6});
    Input::injectKey(Key::L, true);
    step(30);
    EXPECT_TRUE(orbit->TouchRotate);
    EXPECT_GT(pivotYaw(), 10) << "look right swings the view round to the right";
    EXPECT_NEAR(glm::length(Vec2(pivot->transform().position().x, pivot->transform().position().z)), 6, 1e-3f);
    Input::injectKey(Key::L, false);
    step(30);  // the key's axis has come back to rest
    EXPECT_FALSE(orbit->TouchRotate) << "let go, the driving camera eases it back";
}

TEST_F(Orbit, DragsInTheOuterQuarterOfTheScreenDoNotTurnTheView) {
    // Each finger moves left from its start, away from the middle; the edge itself (x 320) is outside.
    const Vec2 starts[] = {{100, 360}, {1200, 360}, {640, 100}, {640, 650}, {320, 360}};
    for (Vec2 start : starts) {
        drag(start, {0, 0}, 1);
        for (int i = 0; i < 10; ++i) {
            Input::injectTouch(1, PointerAction::Move, start.x - 4 * i, start.y);
            step();
        }
        EXPECT_FALSE(orbit->TouchRotate) << start.x << "," << start.y;
        EXPECT_NEAR(pivotYaw(), 0, 1e-4f) << start.x << "," << start.y;
        lift(start);
    }
}

TEST_F(Chase, FollowerEasesOntoItsTargetAndLooksAlongItsFlatHeading) {
    auto* follower = object("Follower")->addComponent<FollowTargetCamera>();
    auto* target = object("Target");
    follower->AssignTarget(target);
    struct Case {
        Vec3 targetEuler, heading;
    };
    // Nose 30 degrees down still gives its heading; a target pointing straight up gives world forward.
    const Case cases[] = {{{30, 90, 0}, {1, 0, 0}}, {{-90, 0, 0}, kForward}};
    for (const Case& c : cases) {
        follower->transform().setPositionAndRotation(Vec3(0), Quat(1, 0, 0, 0));
        target->transform().setPositionAndRotation({10, 0, 0}, eulerToQuat(c.targetEuler));
        step();
        EXPECT_NEAR(follower->transform().position().x, 1, 1e-4f) << "a tenth of the way at 5 per second";
        step(300);
        EXPECT_NEAR(glm::length(follower->transform().position() - Vec3(10, 0, 0)), 0, 1e-3f);
        EXPECT_GT(glm::dot(follower->transform().forward(), c.heading), 0.9999f);
    }
}

// The camera switcher with a truck that carries four views.
struct Views : game_test::Game {
    CameraSwitch* cams = nullptr;
    std::vector<GameObject*> views;
    std::vector<Camera*> lenses;

    void SetUp() override {
        Game::SetUp();
        auto* ui = object("Canvas");
        auto* ch = ui->addComponent<canvas_handler>();
        auto* truck = object("Truck");
        auto* cs = truck->addComponent<ControlsSwitcher>();
        cs->wheelColliders.clear();
        for (int i = 0; i < 4; ++i) {
            auto* v = object("View" + std::to_string(i), truck);
            // The first view's camera sits on a child; the others carry theirs.
            auto* lensHolder = i == 0 ? object("Lens", v) : v;
            lenses.push_back(lensHolder->addComponent<Camera>());
            views.push_back(v);
            cs->Cams.emplace_back(v);
        }
        ch->scene().Player = truck;
        cams = object("CameraSwitch")->addComponent<CameraSwitch>();
        cams->CH = ch;
        cams->objects.resize(4);
        cams->cams.resize(4);
        step();
        cams->GetCams();
    }
};

TEST_F(Views, NextCameraCyclesOneTwoThreeZero) {
    EXPECT_TRUE(cams->controlsSwitcher);
    for (int expected : {1, 2, 3, 0, 1}) {
        cams->NextCamera();
        EXPECT_EQ(cams->currentActiveObject, expected);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(views[i]->activeSelf(), i == expected) << "view " << i;
            EXPECT_EQ(lenses[i]->enabled(), i == expected) << "lens " << i;
        }
    }
}

}  // namespace
