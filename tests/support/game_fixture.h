/*
 * Gives each test its own engine without a window, a settings store in a temporary folder and an
 * application host that launches no browser. SetUp registers the types before it installs the
 * systems, then hands the store and the host to the engine as services. Tests build objects with
 * the helpers and move time only through step(). TearDown resets the static input and time state,
 * which would otherwise reach the next test in the same process.
 */
#pragma once
// A headless engine with the real physics, input and settings store, stepped by hand: one frame of
// 0.02 s is exactly one physics step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/platform_setup.h"
#include "game/register_game.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace game_test {

// The registry is global while the fixture is built anew for each test, so the static's
// initializer makes registration run once per process, on the first call.
inline void registerTypesOnce() {
    static bool done = [] {
        engine::registerPhysicsTypes(engine::TypeRegistry::global());
        registerGameTypes(engine::TypeRegistry::global());
        return true;
    }();
    (void)done;
}

struct Game : ::testing::Test {
    engine::Engine engine;
    std::string dataDir;
    std::unique_ptr<engine::SettingsStore> store;
    engine::ApplicationHost host;

    void SetUp() override {
        engine::Log::setEcho(false);
        // The log is static too, so lines from an earlier test are dropped here.
        engine::Log::clear();
        registerTypesOnce();
        installEngineSystems(engine);
        dataDir = (std::filesystem::temp_directory_path() /
                   ("emberlift_game_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        // Clears what an interrupted run with the same process id and test name may have left, so
        // the store opens on an empty folder.
        std::filesystem::remove_all(dataDir);
        store = engine::openSqliteSettingsStore(dataDir);
        engine.services().set<engine::SettingsStore>(store.get());
        host.launchBrowser = false;
        engine.services().set<engine::ApplicationHost>(&host);
    }
    void TearDown() override {
        engine::Input::clearAxisOverrides();
        engine::Time::setTimeScale(1);
        store->flush(std::chrono::seconds(5));  // its writes are done before the folder goes
        std::filesystem::remove_all(dataDir);
    }

    // Whole fixed steps only: step(50) advances 50 * 0.02 = 1 second, and step(0) does nothing.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(engine::Time::kFixedStep);
    }
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    // Set this before calling panel(); while it is null, panels are made without a parent.
    engine::GameObject* ui = nullptr;  // where panel() puts what it makes
    engine::GameObject* panel(const std::string& name, bool active = false) {
        auto* p = object(name, ui);
        p->setActive(active);
        return p;
    }
    // A free-floating box body: no gravity and no drag unless a test asks for them.
    engine::Rigidbody* floatingBody(engine::GameObject* go, float mass = 1) {
        // Adds a new collider and body on every call, so use it once per object.
        auto* c = go->addComponent<engine::BoxCollider>();
        c->setSize({2, 1, 4});
        auto* rb = go->addComponent<engine::Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(false);
        rb->setDrag(0);
        rb->setAngularDrag(0);
        return rb;
    }
};

}  // namespace game_test
