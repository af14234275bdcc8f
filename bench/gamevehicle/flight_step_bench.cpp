// The flying truck's share of a physics step: the flight input reading the stick and the flight
// model's move, which should allocate nothing; and a whole engine frame of a truck in flight.
#include <benchmark/benchmark.h>

#include "../alloc_count.h"
#include "app/platform_setup.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "game/register_game.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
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
#include "../data_folder.h"

namespace {

using namespace engine;

// A truck already in the air at 40 m/s with its wings out, flown with the stick a little up and right.
struct Sky {
    Engine engine;
    ApplicationHost host;
    std::filesystem::path dir = benchDataFolder("emberlift_bench_gamevehicle");
    std::unique_ptr<SettingsStore> store;
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    FlightModel* flight = nullptr;
    FlightInput* input = nullptr;

    Sky() {
        Log::setEcho(false);
        registerPhysicsTypes(TypeRegistry::global());
        registerGameTypes(TypeRegistry::global());
        // Emptied before the store opens, so settings left in a folder of the same name cannot
        // change the run.
        std::filesystem::remove_all(dir);
        store = openSqliteSettingsStore(dir.string());
        // The services get a plain pointer; the store stays owned by this struct and has to
        // outlive the engine's use of it.
        engine.services().set<SettingsStore>(store.get());
        host.launchBrowser = false;
        engine.services().set<ApplicationHost>(&host);
        installEngineSystems(engine);

        truck = engine.createObject("Truck");
        // Kept inactive until the components are attached and the switcher's fields are set, so
        // activation finds the truck already configured for flight.
        truck->setActive(false);
        truck->transform().setPosition({0, 300, 0});
        body = truck->addComponent<Rigidbody>();
        truck->addComponent<BoxCollider>()->setSize({2.2f, 1.6f, 5.5f});
        flight = truck->addComponent<FlightModel>();
        input = truck->addComponent<FlightInput>();
        auto* cs = truck->addComponent<ControlsSwitcher>();
        cs->currentControl = ControlsSwitcher::Control::Aeroplane;
        cs->aeroplaneRigidbodySettings = {1, 0.05f, 2};
        cs->IsFly = true;
        truck->setActive(true);
        // The truck faces along +z with no rotation set, so this is 40 m/s straight ahead.
        body->setVelocity({0, 0, 40});
        engine.frame(Time::kFixedStep);
        Input::setAxisOverride(axes::kVertical, 0.3f);
        Input::setAxisOverride(axes::kHorizontal, 0.2f);
        // Fifty frames with the stick held let the flight get going before anything is measured;
        // the overrides stay in force through the measured loop.
        for (int i = 0; i < 50; ++i) engine.frame(Time::kFixedStep);
    }
    ~Sky() {
        // Shut down while the store and host still exist: members are destroyed in reverse order,
        // so both would otherwise go before the engine.
        engine.shutdown();
        std::filesystem::remove_all(dir);
    }
};

void BM_FlightStep(benchmark::State& state) {
    Sky sky;
    long total = 0, steps = 0;
    for (auto _ : state) {
        const long before = bench::allocations.load();
        // Called directly, without a frame around it, so the time and the count leave out the rest
        // of the engine. The counter is process-wide and sees operator new, not direct malloc
        // calls.
        sky.input->fixedUpdate();
        total += bench::allocations.load() - before;
        ++steps;
        benchmark::DoNotOptimize(sky.flight->forwardSpeed());
    }
    // A total over the run, not a mean: 500 allocations in 1000 steps would be 0.5 a step, and 0
    // means that no step allocated.
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_FlightStep)->Unit(benchmark::kNanosecond);

void BM_FlyingFrame(benchmark::State& state) {
    Sky sky;
    long total = 0, frames = 0;
    for (auto _ : state) {
        const long before = bench::allocations.load();
        // Here the difference covers every system the frame runs, so it need not be zero as the
        // flight step's should.
        sky.engine.frame(Time::kFixedStep);
        total += bench::allocations.load() - before;
        ++frames;
    }
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["frames"] = static_cast<double>(frames);
    // Read once after the last frame, so it is the final speed rather than an average.
    state.counters["forward_m_per_s"] = sky.flight->forwardSpeed();
}
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
