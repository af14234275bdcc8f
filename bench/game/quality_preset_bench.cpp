// The driving view at each graphics quality preset (0 low, 1 medium, 2 high), rendered in a hidden
// window on whatever GL the machine has: the frame time including the buffer swap, the draw calls,
// the renderers drawn, the width the 3-D scene is drawn at and the particles alive (a burning site
// is put down the road ahead).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/platform_setup.h"
#include "game/flow/canvas_handler.h"
#include "gameplay_launcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fx/fx_system.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "windowed_game.h"

using namespace engine;

namespace {

void BM_DrivingViewAtQuality(benchmark::State& state) {
    WindowedGame game(state, "emberlift_quality_bench");
    Window* window = game.window.get();
    if (!window) return;
    {
        GameplayLauncher launcher(game.dataDir);
        launcher.window = window;
        launcher.launch();
        Engine& engine = *launcher.game;
        auto frames = [&](int n) { launcher.frames(n); };
        canvas_handler::instance->options().QualityStep(static_cast<int>(state.range(0)) - 2);
        canvas_handler::instance->screens().Play();
        frames(130);
        // A burning site down the road, so that the flames and smoke are in view as the truck drives.
        GameObject* truck = canvas_handler::instance->player();
        const Vec3 ahead = truck->transform().position() + truck->transform().forward() * 80.0f;
        engine.instantiate(*engine.findTemplate("Mission1"), ahead, Quat(1, 0, 0, 0));
        Input::setAxisOverride("Vertical", 1);
        frames(120);
        auto* renderer = engine.system<RenderSystem>();
        auto* fx = engine.system<FxSystem>();
        double seconds = 0, drawCalls = 0, renderers = 0, particles = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            engine.frame(1.0 / 60.0);
            window->swap();  // waits for the GL to finish the frame
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            drawCalls += renderer->stats().drawCalls;
            renderers += renderer->stats().visibleRenderers;
            particles += fx->particleCount();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["frame_ms"] = seconds * 1000 / n;
        state.counters["draw_calls"] = drawCalls / n;
        state.counters["renderers"] = renderers / n;
        state.counters["scene_width"] = renderer->stats().sceneWidth;
        state.counters["particles"] = particles / n;
        Input::clearAxisOverrides();
    }
}
BENCHMARK(BM_DrivingViewAtQuality)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
