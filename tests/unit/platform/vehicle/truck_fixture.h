#pragma once
// A fire truck built as the scenes build one: a body with a hull box, four wheel colliders on child
// objects, four wheel meshes, the car controller and its input, on flat ground. One frame of 0.02 s is
// one physics step; the virtual axes are driven through the input system's overrides.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_user_control.h"

namespace vehicle_test {

struct Truck : ::testing::Test {
    engine::Engine engine;
    engine::InputSystem* input = nullptr;
    engine::GameObject* truck = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CarController* car = nullptr;
    engine::CarUserControl* control = nullptr;
    std::vector<engine::WheelCollider*> wheels;
    std::vector<engine::GameObject*> meshes;

    void SetUp() override {
        using namespace engine;
        Log::setEcho(false);
        installEngineSystems(engine);
        input = engine.system<InputSystem>();
        auto* ground = engine.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({1000, 1, 1000});

        truck = engine.createObject("Truck");
        truck->setTag("Player");
        truck->transform().setPosition({0, 0.6f, 0});
        body = truck->addComponent<Rigidbody>();
        body->setMass(1500);
        body->setDrag(0.1f);
        auto* hull = engine.createObject("Hull", truck);
        hull->transform().setLocalPosition({0, 0.8f, 0});
        hull->addComponent<BoxCollider>()->setSize({2.2f, 1.2f, 5.5f});
        const Vec3 corners[4] = {{-1, 0.3f, 1.8f}, {1, 0.3f, 1.8f}, {-1, 0.3f, -1.8f}, {1, 0.3f, -1.8f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        car = truck->addComponent<CarController>();
        for (int i = 0; i < 4; ++i) {
            auto* w = engine.createObject(std::string("Wheel") + names[i], truck);
            w->transform().setLocalPosition(corners[i]);
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.45f;
            wc->suspensionDistance = 0.3f;
            wheels.push_back(wc);
            auto* mesh = engine.createObject(std::string("Mesh") + names[i], truck);
            meshes.push_back(mesh);
            car->wheelColliders[i] = wc;
            car->wheelMeshes[i] = mesh;
        }
        control = truck->addComponent<CarUserControl>();
        settle();
    }
    void TearDown() override { engine::Input::clearAxisOverrides(); }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(engine::Time::kFixedStep);
    }
    void settle() { step(60); }
    void axes(float horizontal, float vertical, float fire = 0) {
        engine::Input::setAxisOverride(engine::axes::kHorizontal, horizontal);
        engine::Input::setAxisOverride(engine::axes::kVertical, vertical);
        engine::Input::setAxisOverride(engine::axes::kFire1, fire);
    }
    float speed() const { return glm::length(body->velocity()); }
    float heading() const { return truck->transform().eulerAngles().y; }
    // Drives with full throttle until the speed is reached (or ten seconds pass).
    void driveUpTo(float target) {
        axes(0, 1);
        for (int i = 0; i < 500 && speed() < target; ++i) step();
    }
};

}  // namespace vehicle_test
