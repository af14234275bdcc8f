// The frame loop's own cost: 10,000 objects with an updating component, and 10,000 delayed calls
// pending far in the future. The whole gameplay frame has 0.5 ms; this is what the engine takes of it.
#include <benchmark/benchmark.h>

#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void update() override { angle += 1.0f; }
    void Tick() { angle = 0; }
    static void describe(TypeInfo<Spinner>& t) { t.op("Tick", &Spinner::Tick); }
};

struct Idle : Component {};

void BM_FrameWithUpdatersAndPendingCalls(benchmark::State& state) {
    TypeRegistry::global().component<Spinner>("Spinner");
    Engine engine;
    installEngineSystems(engine);
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* s = engine.createObject("o")->addComponent<Spinner>();
        s->invoke("Tick", 1e6f + static_cast<float>(i));
    }
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["objects"] = objects;
    state.counters["pending_calls"] = static_cast<double>(engine.scheduler().pendingCalls());
}
BENCHMARK(BM_FrameWithUpdatersAndPendingCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Components that do not update must cost nothing per frame.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    installEngineSystems(engine);
    for (int i = 0; i < 10000; ++i) engine.createObject("o")->addComponent<Idle>();
    for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
