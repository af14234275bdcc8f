// What the whole city costs to draw and to run: the driving view on a downtown street and the flying
// view over the city, in a hidden window on whatever GL the machine has (llvmpipe here) and headless;
// the memory the game holds while it runs; and how a headless frame grows with asleep props out of view.
// The window cases need a display: scripts/with-display build/bench/city/bench_city
// Budgets: at most 300 draw calls, a headless gameplay frame within 0.5 ms, 60 fps in the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "app/platform_setup.h"
#include "game/flow/canvas_handler.h"
#include "gameplay_launcher.h"
#include "game/world/UnfreezeOnCollision.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "../data_folder.h"

using namespace engine;

namespace {

enum class View { DowntownStreet, OverTheCity };

// The program's own wiring past the menu, with or without a window.
struct Game : GameplayLauncher {
    std::unique_ptr<Window> ownWindow;

    explicit Game(bool windowed)
        : GameplayLauncher(benchDataFolder("emberlift_city_bench").string()) {
        Log::setEcho(false);
        if (windowed) {
            WindowOptions w;
            w.hidden = true;
            w.vsync = false;
            w.width = 1280;
            w.height = 720;
            std::string error;
            ownWindow = Window::create(w, &error);
            if (!ownWindow) return;
            window = ownWindow.get();
        }
        launchDriving();
    }
    ~Game() {
        quit();
        std::filesystem::remove_all(dataDir);
    }
    bool ready() const { return platform != nullptr; }
    RenderSystem* renderer() { return game->system<RenderSystem>(); }

    // Puts the truck where the view is measured: rolling east along a tower street downtown, or
    // flying north at 300 m over the south edge with the whole city ahead.
    void place(View view) {
        GameObject* truck = canvas_handler::instance->player();
        Rigidbody* body = truck->getComponent<Rigidbody>();
        if (view == View::DowntownStreet) {
            truck->transform().setPosition({-200, 1, 700});
            truck->transform().setEulerAngles({0, 90, 0});
            body->setVelocity({8, 0, 0});
            Input::setAxisOverride("Vertical", 0.3f);
        } else {
            canvas_handler::instance->truck().Fly();
            truck->transform().setPosition({0, 300, -450});
            truck->transform().setEulerAngles({0, 0, 0});
            body->setVelocity({0, 0, 30});
            Input::setAxisOverride("Vertical", 0.2f);
        }
        frames(60);
    }
};

// The memory the process holds now, read while the game runs: the peak of a process that builds the
// game once per case would count every earlier case too.
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the measured frames (each with its buffer swap in a window, which waits for llvmpipe to finish
// drawing) and reports their mean wall time with what the renderer saw in the last one.
void measureFrames(benchmark::State& state, Game& game) {
    double frameSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.frames(1);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const RenderStats& stats = game.renderer()->stats();
    state.counters["frame_ms"] = frameSeconds * 1000 / double(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["visible"] = stats.visibleRenderers;
    state.counters["resident_MB"] = residentMegabytes();
}

void BM_WindowView(benchmark::State& state) {
    Game game(true);
    if (!game.ready()) {
        state.SkipWithError("no window");
        return;
    }
    game.place(View(state.range(0)));
    measureFrames(state, game);
    state.SetLabel(state.range(0) == 0 ? "downtown street" : "over the city");
}
BENCHMARK(BM_WindowView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessView(benchmark::State& state) {
    Game game(false);
    game.place(View(state.range(0)));
    measureFrames(state, game);
    state.SetLabel(state.range(0) == 0 ? "downtown street" : "over the city");
}
BENCHMARK(BM_HeadlessView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// N more props like the scene's own, shown as the gameplay shows them, in a grid in the suburb while
// the truck drives downtown: asleep and out of every camera's view, they should cost next to nothing.
void BM_HeadlessDowntownWithProps(benchmark::State& state) {
    Game game(false);
    const int count = int(state.range(0));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        GameObject* prop = game.game->createObject("BenchCrate" + std::to_string(i));
        prop->setLayer(layers::kProps);
        prop->transform().setPosition({float(i % 100) * 4 - 200, 0.62f, -250 - float(i / 100) * 4});
        prop->addComponent<MeshRenderer>();
        prop->addComponent<BoxCollider>();
        bodies.push_back(prop->addComponent<Rigidbody>());
        bodies.back()->setMass(20);
        prop->addComponent<UnfreezeOnCollision>()->Show();
    }
    game.place(View::DowntownStreet);
    measureFrames(state, game);
    state.counters["awake"] =
        double(std::count_if(bodies.begin(), bodies.end(), [](Rigidbody* b) { return !b->isSleeping(); }));
}
BENCHMARK(BM_HeadlessDowntownWithProps)
    ->Arg(0)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
