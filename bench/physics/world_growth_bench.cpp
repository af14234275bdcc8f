// How the cost of a fixed step grows with the world: crates at rest (asleep) or kept awake on a
// static ground, by count, and a water jet by particle count against a wall.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/platform_setup.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace engine;

struct Yard {
    Engine engine;
    std::vector<Rigidbody*> crates;

    explicit Yard(int count) {
        Log::setEcho(false);
        Random::seed(1);
        installEngineSystems(engine);
        auto* ground = engine.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({4000, 1, 4000});
        // A square grid with gaps, so every crate rests on the ground on its own.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            auto* crate = engine.createObject("Crate");
            crate->transform().setPosition({float(i % side) * 1.5f, 0.5f, float(i / side) * 1.5f});
            crate->addComponent<BoxCollider>();
            auto* rb = crate->addComponent<Rigidbody>();
            rb->setMass(20);
            crates.push_back(rb);
        }
        // Long enough for Bullet's two seconds of rest to put them to sleep.
        for (int i = 0; i < 200; ++i) engine.frame(Time::kFixedStep);
    }
};

void BM_CratesStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool awake = state.range(1) != 0;
    Yard yard(count);
    for (auto _ : state) {
        if (awake) {
            state.PauseTiming();
            for (Rigidbody* rb : yard.crates) rb->wakeUp();
            state.ResumeTiming();
        }
        yard.engine.frame(Time::kFixedStep);
    }
    int asleep = 0;
    for (Rigidbody* rb : yard.crates) asleep += rb->isSleeping();
    state.counters["asleep"] = asleep;
    state.counters["us_per_crate"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CratesStep)
    ->ArgsProduct({{200, 1000, 5000}, {0, 1}})
    ->ArgNames({"crates", "awake"})
    ->Unit(benchmark::kMicrosecond);

void BM_JetStep(benchmark::State& state) {
    Log::setEcho(false);
    Random::seed(1);
    Engine engine;
    installEngineSystems(engine);
    const int particles = static_cast<int>(state.range(0));
    auto* nozzle = engine.createObject("Nozzle");
    auto* jet = nozzle->addComponent<ParticleSystem>();
    // A second of life at this rate keeps about `particles` in flight.
    jet->rateOverTime = static_cast<float>(particles);
    jet->maxParticles = particles * 2;
    jet->startLifetime = 1;
    jet->startSpeed = 25;
    jet->coneAngle = 8;
    jet->gravityModifier = 0.3f;
    jet->collisionEnabled = true;
    auto* wall = engine.createObject("Wall");
    wall->transform().setPosition({0, 0, 18});
    wall->addComponent<BoxCollider>()->setSize({4, 4, 1});
    for (int i = 0; i < 100; ++i) engine.frame(Time::kFixedStep);
    for (auto _ : state) engine.frame(Time::kFixedStep);
    state.counters["particles"] = jet->particleCount();
}
BENCHMARK(BM_JetStep)->Arg(300)->Arg(1000)->Arg(4000)->ArgNames({"particles"})->Unit(benchmark::kMicrosecond);

// Loading props the way the city does: each one is set up as it is made (frozen, asleep), which asks
// the physics for its body right away, beside a city of static colliders. Time per prop should not
// grow with the count.
void BM_PropLoad(benchmark::State& state) {
    Log::setEcho(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        installEngineSystems(*engine);
        for (int i = 0; i < 2000; ++i) {
            auto* wall = engine->createObject("Wall");
            wall->transform().setPosition({float(i % 50) * 20, 2, 200 + float(i / 50) * 20});
            wall->addComponent<BoxCollider>()->setSize({8, 4, 8});
        }
        engine->frame(Time::kFixedStep);
        state.ResumeTiming();
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            auto* prop = engine->createObject("Prop");
            prop->transform().setPosition({float(i % side) * 1.5f, 0.5f, float(i / side) * 1.5f});
            prop->addComponent<BoxCollider>();
            auto* rb = prop->addComponent<Rigidbody>();
            rb->setMass(20);
            rb->setUseGravity(false);
            rb->setConstraints(RigidbodyConstraints::FreezeAll);
            rb->sleep();
        }
        engine->frame(Time::kFixedStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_prop"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PropLoad)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->ArgNames({"props"})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
