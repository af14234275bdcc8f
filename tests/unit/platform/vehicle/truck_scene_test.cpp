// A truck written as scene data, as the game's templates hold it: every component by name, the wheel
// settings as records, references by path; then copied from the template the way a truck is spawned.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_user_control.h"
#include "platform/vehicle/register_vehicle.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds two sibling objects, not one: the collider object and then a bare "Mesh" + name object,
// separated by a comma. Spliced into a "children" array, both become direct children of the truck,
// so wheel("FL", -1, 1.8f) yields FL at (-1, 0.3, 1.8) and MeshFL. No trailing comma is written;
// the caller must put one between calls.
std::string wheel(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0.3, " +
           std::to_string(z) +
           R"(], "components": [ {"type": "WheelCollider", "fields": {
                "radius": 0.45, "suspensionDistance": 0.3,
                "suspensionSpring": {"spring": 30000, "damper": 4000, "targetPosition": 0.1},
                "sidewaysFriction": {"grip": 1.1} }} ]},
             {"name": "Mesh)" +
           name + R"("})";
}

// References are paths starting at the template's own name, so "FireTruck/FL" and
// "FireTruck/MeshFL" must match the names that wheel() generates. Both wheel arrays use the order
// FL, FR, RL, RR, and the test relies on index 0 being FL.
const std::string kScene = R"({
  "name": "Street",
  "templates": [
    {"name": "FireTruck", "tag": "Player", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1500, "drag": 0.1, "angularDrag": 0.05, "interpolation": 1}},
        {"type": "CarController", "fields": {
            "wheelColliders": [{"ref": "FireTruck/FL"}, {"ref": "FireTruck/FR"}, {"ref": "FireTruck/RL"}, {"ref": "FireTruck/RR"}],
            "wheelMeshes": [{"ref": "FireTruck/MeshFL"}, {"ref": "FireTruck/MeshFR"}, {"ref": "FireTruck/MeshRL"}, {"ref": "FireTruck/MeshRR"}],
            "topSpeed": 20, "maxSteerAngle": 28}},
        {"type": "CarUserControl", "fields": {"canDrive": true}} ],
     "children": [
        {"name": "Hull", "position": [0, 0.8, 0], "components": [ {"type": "BoxCollider", "fields": {"size": [2.2, 1.2, 5.5]}} ]},
        )" + wheel("FL", -1, 1.8f) +
                           "," + wheel("FR", 1, 1.8f) + "," + wheel("RL", -1, -1.8f) + "," +
                           wheel("RR", 1, -1.8f) + R"( ]}
  ],
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [ {"type": "BoxCollider", "fields": {"size": [500, 1, 500]}} ]},
    {"name": "Coin", "tag": "Coin", "position": [0, 1, 30], "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}} ]}
  ]
})";

struct CoinCounter : Component {
    int coins = 0;
    void onTriggerEnter(Collider& other) override {
        if (other.gameObject().compareTag("Coin")) {
            ++coins;
            // Takes the coin out of play once counted; the test later checks this flag as well as
            // the count.
            other.gameObject().setActive(false);
        }
    }
};

struct TruckScene : ::testing::Test {
    Engine engine;
    fs::path file;
    void SetUp() override {
        Log::setEcho(false);
        // Both registrations have to come before loadScene, because the scene names its components
        // by type string.
        registerPhysicsTypes(TypeRegistry::global());
        registerVehicleTypes(TypeRegistry::global());
        installEngineSystems(engine);
        // The process id keeps test processes running in parallel from overwriting each other's
        // scene file.
        file = fs::temp_directory_path() / ("truck_scene_" + std::to_string(::getpid()) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadScene reads it.
        std::ofstream(file) << kScene;
        engine.setSceneList({file.string()});
        engine.loadScene(0);
    }
    void TearDown() override {
        // Overrides are set through static calls rather than on the fixture's engine, so without
        // this a held throttle could carry over into the next test. TearDown runs even when an
        // ASSERT ends the test early.
        Input::clearAxisOverrides();
        fs::remove(file);
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
};

TEST_F(TruckScene, ASpawnedTruckDrivesAndPicksUpACoin) {
    GameObject* source = engine.findTemplate("FireTruck");
    ASSERT_NE(source, nullptr);
    // The ground's top face is at y = -0.5 + 0.5 = 0. Spawning at 0.6 puts the hull's underside at
    // 0.6 + 0.8 - 0.6 = 0.8, so the truck starts clear of the ground and settles onto its wheels.
    GameObject* truck = engine.instantiate(*source, {0, 0.6f, 0}, Quat(1, 0, 0, 0));
    auto* counter = truck->addComponent<CoinCounter>();
    auto* car = truck->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    // The copy's references point into the copy, not into the template.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(car->wheelColliders[i].get(), nullptr);
        // A null check alone would miss a reference still aimed at the template's wheel, which is
        // also valid; comparing the parent with the copy tells them apart.
        EXPECT_EQ(car->wheelColliders[i]->gameObject().parent(), truck);
        EXPECT_EQ(car->wheelMeshes[i]->parent(), truck);
    }
    WheelCollider* fl = car->wheelColliders[0].get();
    EXPECT_FLOAT_EQ(fl->suspensionSpring.spring, 30000);
    EXPECT_FLOAT_EQ(fl->suspensionSpring.targetPosition, 0.1f);
    EXPECT_FLOAT_EQ(fl->sidewaysFriction.grip, 1.1f);
    EXPECT_FLOAT_EQ(fl->sidewaysFriction.slideGrip,
                    TyreFriction{}.slideGrip);  // untouched keys keep defaults
    auto* body = truck->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 1500);
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Interpolate);

    Input::setAxisOverride(axes::kVertical, 1);
    step(250);
    // The coin's trigger spans z 29 to 31 and the hull reaches 2.75 either side of the truck's
    // origin, so beyond 35 even its rear, at 32.25, has cleared the coin.
    EXPECT_GT(truck->transform().position().z, 35);
    EXPECT_LE(glm::length(body->velocity()), car->topSpeed + 0.3f);
    EXPECT_EQ(counter->coins, 1);
    // Depends on find returning inactive objects too, since the coin has been switched off by now.
    EXPECT_FALSE(engine.find("Coin")->activeSelf());
    // The template itself never took part.
    EXPECT_FLOAT_EQ(source->transform().position().z, 0);
}

}  // namespace
