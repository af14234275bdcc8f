/*
 * Exercises the driving camera and the view switcher by building small scenes in code, setting
 * component fields directly, running frames with step and then reading transforms, lens settings
 * and active flags. One fixture nests a lens under an orbit pivot under a rig, so the chase
 * component moves the rig while the pivot turns separately inside it. The other gives a truck four
 * views and links the switcher to them through the canvas handler's Player. Eased values need many
 * steps before they are compared, whereas snapped values are read at once.
 */
#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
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

    // The base fixture comes first, since object and step work on the game it prepares. The
    // closing step runs the new components once before a test binds a target.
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
    // The points lie on 55 + 10 * |speed| / 250, held at 65: 125 gives 60, 1000 stays at 65, and
    // reversing at -250 widens the view as much as driving forward does.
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
    // The truck stands at x 10 and faces +x, so behind it means a smaller x while z stays at 20.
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
    // Binding has already snapped the rig, so any pull towards the chase position during these ten
    // steps would break the exact comparison.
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
    // Comparing directions instead of yaw numbers keeps the check independent of how an angle
    // close to zero wraps.
    EXPECT_LT(angleBetween(pivot->transform().localRotation() * kForward, kForward), 1.0f);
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
        ch->Player = truck;
        cams = object("CameraSwitch")->addComponent<CameraSwitch>();
        // The truck's Cams list and the handler's Player are in place before GetCams runs, and
        // both arrays have four slots to match the four views.
        cams->CH = ch;
        cams->objects.resize(4);
        cams->cams.resize(4);
        step();
        cams->GetCams();
    }
};

TEST_F(Views, NextCameraCyclesOneTwoThreeZero) {
    EXPECT_TRUE(cams->controlsSwitcher);
    // The fourth press wraps from 3 to 0 and the fifth shows that the cycle goes on. After each
    // press exactly one view object is active and exactly one lens enabled, including view 0,
    // whose lens is on a child.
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
