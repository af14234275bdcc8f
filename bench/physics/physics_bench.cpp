// One physics step of a busy street: a truck driving, 200 loose props, a water jet of about 300
// particles against a wall; and how many heap allocations a step of the truck makes (it should be none).
#include <benchmark/benchmark.h>

#include "../alloc_count.h"
#include "app/platform_setup.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/bullet_memory.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_user_control.h"

namespace {

// Heap allocations of the program and of Bullet's memory pools together.
long heapAllocations() {
    // Both counters are running totals, so one reading means nothing alone: callers read before
    // and after the work and keep the difference.
    return bench::allocations.load() + static_cast<long>(engine::bullet_memory::heapAllocations());
}

using namespace engine;

// The scene that the benchmarks in this program drive. The constructor returns after 100 frames,
// so the timed loops start from a street already in motion. The pointers lead to components made
// through engine and stay null or empty for parts that were not asked for.
struct Street {
    Engine engine;
    Rigidbody* truckBody = nullptr;
    CarController* car = nullptr;
    std::vector<Rigidbody*> props;
    ParticleSystem* jet = nullptr;

    explicit Street(int propCount, bool withJet) {
        Log::setEcho(false);
        // A fixed seed makes the random draws repeat from run to run, so results can be compared.
        Random::seed(1);
        installEngineSystems(engine);
        auto* ground = engine.createObject("Ground");
        // A box 1 high centred at -0.5 has its top at y = 0, the level the other heights are
        // counted from.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({2000, 1, 2000});

        auto* truck = engine.createObject("Truck");
        truck->transform().setPosition({0, 0.6f, 0});
        truckBody = truck->addComponent<Rigidbody>();
        truckBody->setMass(1500);
        auto* hull = engine.createObject("Hull", truck);
        hull->transform().setLocalPosition({0, 0.8f, 0});
        hull->addComponent<BoxCollider>()->setSize({2.2f, 1.2f, 5.5f});
        car = truck->addComponent<CarController>();
        // One index ties a corner to its collider and its mesh object; the front pair (z = 1.8)
        // comes first, left before right.
        const Vec3 corners[4] = {{-1, 0.3f, 1.8f}, {1, 0.3f, 1.8f}, {-1, 0.3f, -1.8f}, {1, 0.3f, -1.8f}};
        for (int i = 0; i < 4; ++i) {
            auto* w = engine.createObject("Wheel", truck);
            w->transform().setLocalPosition(corners[i]);
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.45f;
            car->wheelColliders[i] = wc;
            car->wheelMeshes[i] = engine.createObject("Mesh", truck);
        }
        truck->addComponent<CarUserControl>();

        // Props in rows beside the road, some stacked.
        for (int i = 0; i < propCount; ++i) {
            auto* prop = engine.createObject("Crate");
            // Four crates make two stacks of two: 0 and 2 stand at x = -6 with y 0.5 and 1.5, 1
            // and 3 the same at x = 6. Rows are 3 apart and wrap after 25, so crate 100 is back at
            // z = 0, moved 1.5 along x to -4.5.
            prop->transform().setPosition(
                {(i % 2 ? 6.0f : -6.0f) + (i / 100) * 1.5f, 0.5f + (i % 4 / 2), 3.0f * (i / 4 % 25)});
            prop->addComponent<BoxCollider>();
            auto* rb = prop->addComponent<Rigidbody>();
            rb->setMass(20);
            props.push_back(rb);
        }
        if (withJet) {
            auto* nozzle = engine.createObject("Nozzle");
            nozzle->transform().setPosition({-30, 1, 0});
            jet = nozzle->addComponent<ParticleSystem>();
            // 420 a second living 1 s can hold about 420 in flight, well under the cap of 1000, so
            // the cap does not shape the load. At its start speed a particle covers the 17.5 to
            // the wall's near face in 0.7 s, within its life.
            jet->rateOverTime = 420;
            jet->startLifetime = 1;
            jet->startSpeed = 25;
            jet->coneAngle = 8;
            jet->coneRadius = 0.1f;
            jet->gravityModifier = 0.3f;
            jet->collisionEnabled = true;
            jet->maxParticles = 1000;
            auto* wall = engine.createObject("Wall");
            wall->transform().setPosition({-30, 1, 18});
            wall->addComponent<BoxCollider>()->setSize({2, 3, 1});
        }
        // Set before the warm-up frames, so they already run with the throttle and steering held.
        Input::setAxisOverride(axes::kVertical, 1);
        Input::setAxisOverride(axes::kHorizontal, 0.3f);
        for (int i = 0; i < 100; ++i) engine.frame(Time::kFixedStep);  // settle, jet full, truck under way
    }
    // The overrides are static state of Input and would outlive this street, so the next benchmark
    // would start with them still set.
    ~Street() { Input::clearAxisOverrides(); }
};

void BM_StreetStep(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    Street street(200, true);
    int sleeping = 0;
    long allocated = 0, frames = 0;
    for (auto _ : state) {
        // Bodies at rest fall asleep again, so they are woken before each frame, with the clock
        // stopped to keep the waking out of the time.
        if (awake) {
            state.PauseTiming();
            for (Rigidbody* rb : street.props) rb->wakeUp();
            state.ResumeTiming();
        }
        // Read after the waking, so that allocations made by wakeUp are not charged to the frame.
        const long before = heapAllocations();
        street.engine.frame(Time::kFixedStep);
        allocated += heapAllocations() - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    // Counted once after the loop: this is the state the last frame left, not an average.
    for (Rigidbody* rb : street.props) sleeping += rb->isSleeping();
    state.counters["particles"] = street.jet->particleCount();
    state.counters["props_asleep"] = sleeping;
    state.counters["truck_m_per_s"] = glm::length(street.truckBody->velocity());
}
BENCHMARK(BM_StreetStep)->Arg(0)->Arg(1)->ArgNames({"props_awake"})->Unit(benchmark::kMicrosecond);

// The truck's share of a step: the controller's Move and the physics step with its wheels.
void BM_TruckStepAllocations(benchmark::State& state) {
    // No props and no jet: street.jet stays null here and must not be read.
    Street street(0, false);
    PhysicsSystem& physics = PhysicsSystem::of(street.engine);
    long total = 0, steps = 0;
    for (auto _ : state) {
        const long before = heapAllocations();
        // Move and fixedStep are called directly instead of through engine.frame, so the count
        // leaves out the rest of the frame.
        street.car->Move(0.3f, 1, 1, 0);
        physics.fixedStep(Time::kFixedStep);
        total += heapAllocations() - before;
        ++steps;
    }
    // The plain total is reported, not a mean, so a single allocation in a long run still shows as
    // 1.
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["truck_m_per_s"] = glm::length(street.truckBody->velocity());
}
BENCHMARK(BM_TruckStepAllocations)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the driving truck, for the frame's own allocations.
void BM_TruckFrameAllocations(benchmark::State& state) {
    Street street(0, false);
    long total = 0, frames = 0;
    for (auto _ : state) {
        const long before = heapAllocations();
        // The same truck through the full frame: allocations seen here but not in the benchmark
        // above come from outside Move and the physics step.
        street.engine.frame(Time::kFixedStep);
        total += heapAllocations() - before;
        ++frames;
    }
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_TruckFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
