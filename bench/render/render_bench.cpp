// Frame cost of the renderer: 2,000 boxes (one instanced draw) plus 300 particles, through a hidden
// window on whatever GL the machine has (llvmpipe here), and the same scene through the null renderer
// of headless runs. Run under a display: scripts/with-display build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "app/platform_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace engine {
namespace {

struct Sparks : BillboardSource {
    float t = 0;
    void collectBillboards(std::vector<Billboard>& out) const override {
        for (int i = 0; i < 300; ++i) {
            float a = float(i) * 0.37f + t;
            out.push_back({std::sin(a) * 6,
                           2 + float(i % 30) * 0.2f,
                           40 + std::cos(a) * 6,
                           0.6f,
                           {1, 0.48f, 0, 0.7f},
                           i % 3 != 0});
        }
    }
};

void buildScene(Engine& engine) {
    GameObject* cam = engine.createObject("Camera");
    cam->transform().setPosition({0, 12, -30});
    cam->transform().lookAt({0, 0, 60});
    cam->addComponent<Camera>()->farClipPlane = 400;
    for (int i = 0; i < 2000; ++i) {
        GameObject* box = engine.createObject("Box");
        box->transform().setPosition({float(i % 50) * 3 - 75, 1, float(i / 50) * 4});
        box->transform().setLocalScale({2, 2 + float(i % 5), 2});
        box->addComponent<MeshRenderer>()->color = Color{0.9f, 0.6f, 0.4f, 1};
    }
}

void BM_Window2000BoxesAnd300Particles(benchmark::State& state) {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.gles = state.range(0) == 1;
    std::string error;
    auto window = Window::create(options, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Log::setEcho(false);
    Engine engine;
    auto* renderer = installEngineSystems(engine, window.get());
    buildScene(engine);
    Sparks sparks;
    renderer->addBillboardSource(&sparks);
    double frameSeconds = 0;
    for (auto _ : state) {
        sparks.t += 0.01f;
        auto start = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        window->swap();  // waits for llvmpipe to finish the frame
    }
    // The engine frame alone: culling, visibility, instance upload and GL command submission.
    state.counters["frame_ms"] = frameSeconds * 1000 / double(state.iterations());
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    state.counters["renderers"] = renderer->stats().renderersDrawn;
    state.counters["billboards"] = renderer->stats().billboards;
    state.SetLabel(window->glVersion());
    renderer->removeBillboardSource(&sparks);
}
BENCHMARK(BM_Window2000BoxesAnd300Particles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Null2000Boxes(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine;
    auto* renderer = installEngineSystems(engine);
    buildScene(engine);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["visible"] = renderer->stats().visibleRenderers;
}
BENCHMARK(BM_Null2000Boxes)->Unit(benchmark::kMicrosecond);

// Culling by count, headless: a city block of boxes, a tenth of them swaying each frame (so their
// bounds are recomputed) and the camera turning, so that visibility changes every frame.
void BM_NullCulling(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine;
    auto* renderer = installEngineSystems(engine);
    GameObject* cam = engine.createObject("Camera");
    cam->transform().setPosition({0, 12, 0});
    cam->addComponent<Camera>()->farClipPlane = 300;
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(double(count))));
    std::vector<GameObject*> swaying;
    for (int i = 0; i < count; ++i) {
        GameObject* box = engine.createObject("Box");
        box->transform().setPosition(
            {float(i % side) * 4 - float(side) * 2, 1, float(i / side) * 4 - float(side) * 2});
        box->addComponent<MeshRenderer>();
        if (i % 10 == 0) swaying.push_back(box);
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        cam->transform().setEulerAngles({20, t * 30, 0});
        for (GameObject* g : swaying) g->transform().setLocalEulerAngles({0, t * 90, 0});
        engine.frame(1.0 / 60);
    }
    state.counters["visible"] = renderer->stats().visibleRenderers;
}
BENCHMARK(BM_NullCulling)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->ArgNames({"renderers"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
