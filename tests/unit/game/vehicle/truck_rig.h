/*
 * Gives vehicle tests a running engine with a private settings store and a truck whose parts can
 * be reached through plain pointers. TempStore registers the types and puts its store and host
 * into the engine's services before any object is created. TruckRig::SetUp() then installs the
 * systems, lays the ground, builds the truck and runs one frame. After that a test steers with
 * axes(), advances time with step() and reads speed(), height() or the parts themselves. The rig
 * deletes none of the objects it points to, so the pointers must not be used beyond the engine's
 * life.
 */
#pragma once
// A flying fire truck built in code the way the truck templates build one: a heavy body on four wheel
// colliders with the car controller, its input and audio, and the flight model and input, the
// booster exhaust, shadows, wing colliders and one wing set with its clips, all under the mode
// switcher. Each frame is one physics step of 0.02 s; the virtual axes come from input overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/platform_setup.h"
#include "game/register_game.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/fx/fx_system.h"
#include "platform/fx/particle_system.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_user_control.h"
#include "platform/vehicle/register_vehicle.h"

namespace gamevehicle_test {

// Calls by name (the wing shadow's delayed call, clip events) need the types' tables.
inline void registerTypesOnce() {
    // The registry is global while fixtures come and go, so the work hangs on a static that is
    // initialised once per process. The function is inline, so all sources that include this
    // header share that one static.
    static const bool done = [] {
        auto& r = engine::TypeRegistry::global();
        engine::registerPhysicsTypes(r);
        engine::registerAudioTypes(r);
        engine::registerVehicleTypes(r);
        engine::registerAnimTypes(r);
        engine::registerFxTypes(r);
        registerGameTypes(r);
        return true;
    }();
    (void)done;
}

// A settings store of its own in a fresh folder, removed afterwards, and a host that opens nothing.
struct TempStore {
    std::filesystem::path dir;
    std::unique_ptr<engine::SettingsStore> store;
    engine::ApplicationHost host;
    explicit TempStore(engine::Engine& engine) {
        registerTypesOnce();
        // The process id keeps test programs running side by side apart, and the test name
        // separates tests within one process. The name comes from the running test, so a TempStore
        // can only be built while one is running, as a fixture member is.
        dir = std::filesystem::temp_directory_path() /
              ("gamevehicle_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id and test name may have left, so the store
        // starts empty.
        std::filesystem::remove_all(dir);
        store = engine::openSqliteSettingsStore(dir.string());
        // The services receive a bare pointer. Ownership stays with this struct, which therefore
        // has to live as long as anything reads settings through the engine.
        engine.services().set<engine::SettingsStore>(store.get());
        host.launchBrowser = false;
        engine.services().set<engine::ApplicationHost>(&host);
    }
    ~TempStore() {
        store->flush(std::chrono::seconds(5));  // its writes are done before the folder goes
        std::filesystem::remove_all(dir);
    }
};

struct TruckRig : ::testing::Test {
    engine::Engine engine;
    // Declared after engine because its constructor uses it. Members are destroyed in reverse
    // order, so the store is flushed and closed while the engine still exists.
    TempStore prefs{engine};
    engine::GameObject* ground = nullptr;
    engine::GameObject* truck = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CarController* car = nullptr;
    engine::CarUserControl* carInput = nullptr;
    engine::CarAudio* carAudio = nullptr;
    engine::AeroplaneAudio* planeAudio = nullptr;
    FlightModel* flight = nullptr;
    FlightInput* flightInput = nullptr;
    ControlsSwitcher* cs = nullptr;
    engine::GameObject* boost = nullptr;
    engine::ParticleSystem* exhaust = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* shadowWings = nullptr;
    engine::GameObject* wingColliders = nullptr;
    std::vector<engine::GameObject*> wingSets;
    std::vector<engine::WheelCollider*> wheels;
    std::vector<engine::GameObject*> meshes;

    void SetUp() override {
        engine::Log::setEcho(false);
        // Log::contains() searches what has been logged, so lines from an earlier test must not
        // remain to satisfy it.
        engine::Log::clear();
        installEngineSystems(engine);
        ground = engine.createObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top face at height 0.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({4000, 1, 4000});
        buildTruck();
        step();
    }
    // The overrides are static state of Input and outlive this engine. Left in place, they would
    // steer the truck of the next test.
    void TearDown() override { engine::Input::clearAxisOverrides(); }

    // The truck is built inactive and woken at the end, as a template copy would be.
    void buildTruck() {
        using namespace engine;
        truck = engine.createObject("Truck");
        truck->setActive(false);
        // Nothing starts inside the ground: the wheel centres are at 0.6 + 0.3 = 0.9 with a radius
        // of 0.45, and the hull's underside is at 0.6 + 0.8 - 0.6 = 0.8.
        truck->transform().setPosition({0, 0.6f, 0});
        body = truck->addComponent<Rigidbody>();
        auto* hull = engine.createObject("Hull", truck);
        hull->transform().setLocalPosition({0, 0.8f, 0});
        hull->addComponent<BoxCollider>()->setSize({2.2f, 1.2f, 5.5f});
        car = truck->addComponent<CarController>();
        // The order matters: even indices have x = -1 and odd ones x = 1, front pair first. The
        // switcher folds the wheels in opposite directions by this parity, so reordering the
        // corners would swap the sides.
        const Vec3 corners[4] = {{-1, 0.3f, 1.8f}, {1, 0.3f, 1.8f}, {-1, 0.3f, -1.8f}, {1, 0.3f, -1.8f}};
        for (int i = 0; i < 4; ++i) {
            auto* w = engine.createObject("Wheel" + std::to_string(i), truck);
            w->transform().setLocalPosition(corners[i]);
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.45f;
            wheels.push_back(wc);
            // A bare object without a renderer is enough, since tests read only its rotation. The
            // car controller is the one component handed the meshes here.
            auto* mesh = engine.createObject("Mesh" + std::to_string(i), truck);
            meshes.push_back(mesh);
            car->wheelColliders[i] = wc;
            car->wheelMeshes[i] = mesh;
        }
        carInput = truck->addComponent<CarUserControl>();
        carAudio = truck->addComponent<CarAudio>();
        flight = truck->addComponent<FlightModel>();
        // The truck starts as a car, so the flight model, its input and the plane audio begin
        // disabled and wait for the switch.
        flight->setEnabled(false);
        flightInput = truck->addComponent<FlightInput>();
        flightInput->setEnabled(false);
        planeAudio = truck->addComponent<AeroplaneAudio>();
        planeAudio->setEnabled(false);

        boost = engine.createObject("Boost", truck);
        exhaust = boost->addComponent<ParticleSystem>();
        // Has to be set before the truck wakes, because the switcher keeps this colour as its
        // DefaultColor. Neither 0.5 nor 0.25 is a whole number of 255ths, which makes the rounding
        // visible.
        exhaust->startColor = Color{0.5f, 0.25f, 1.0f, 1.0f};
        shadow = engine.createObject("Shadow", truck);
        shadowWings = engine.createObject("ShadowWings", truck);
        wingColliders = engine.createObject("WingsColliders", truck);
        wingColliders->addComponent<BoxCollider>()->setSize({9, 0.2f, 2});
        for (int i = 0; i < 2; ++i) {
            auto* set = engine.createObject("Wings" + std::to_string(i), truck);
            auto* a = set->addComponent<Animation>();
            // The clips carry a name and nothing else, which is enough for asking whether WingsOn
            // or WingsOff is playing.
            for (const char* name : {"WingsOn", "WingsOff"}) {
                AnimationClip clip;
                clip.name = name;
                a->clips.push_back(clip);
            }
            wingSets.push_back(set);
        }

        cs = truck->addComponent<ControlsSwitcher>();
        for (int i = 0; i < 4; ++i) cs->wheelColliders[i] = wheels[i];
        cs->carWheelSetting = {20, 0.3f, 0.2f, 35000, 4500, 0};
        cs->aeroplaneWheelSetting = {1, 0.2f, 0.2f, 60, 8, 0};
        cs->carRigidbodySettings = {1500, 0.1f, 0.05f};
        cs->aeroplaneRigidbodySettings = {1, 0.05f, 2};
        cs->Boost = boost;
        cs->Shadow = shadow;
        cs->ShadowWings = shadowWings;
        cs->WingsColliders = wingColliders;
        // Pushed in order, so the position in Wings equals the number stored in the settings.
        for (auto* w : wingSets) cs->Wings.push_back(w);
        truck->setActive(true);
    }

    void step(int n = 1) {
        // Each frame lasts exactly one fixed step, so step(50) is 1 s of simulated time.
        for (int i = 0; i < n; ++i) engine.frame(engine::Time::kFixedStep);
    }
    // Sets all three axes on each call, so leaving out fire releases it. The values hold over
    // later frames until they are set again or cleared.
    static void axes(float horizontal, float vertical, float fire = 0) {
        engine::Input::setAxisOverride(engine::axes::kHorizontal, horizontal);
        engine::Input::setAxisOverride(engine::axes::kVertical, vertical);
        engine::Input::setAxisOverride(engine::axes::kFire1, fire);
    }
    // Length of the full velocity, so falling and sliding count as well as driving.
    float speed() const { return glm::length(body->velocity()); }
    float height() const { return truck->transform().position().y; }
};

}  // namespace gamevehicle_test
