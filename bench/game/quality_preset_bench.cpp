// The driving view at each graphics quality preset, rendered in a hidden 1280x720 window on whatever
// GL the machine has, with a burning site down the road so flames and smoke are in view. The truck
// stops in front of it, so every preset draws the same view; the presets then take turns in rounds
// (low, medium, high, low, ...), so a machine whose load changes meanwhile weighs on all three alike,
// and each preset's figure is the median of its frames.
//
// Each frame is split three ways: the game's CPU frame (engine.frame(), which also hands the GL its
// commands), the wait for the GL to finish drawing (on a software rasteriser, its threads), and the
// buffer swap. A preset that draws the scene smaller waits inside its CPU frame for that scene to be
// drawn before stretching it over the window, so there the CPU figure holds part of the GL's work. Printed per preset with the draw calls, the renderers drawn, the pixels the 3-D scene
// is drawn at and the particles alive, then high's frame time over low's and medium's.
// With EMBERLIFT_PRESET_PICTURES set to a folder, each preset's view is saved there (low.png, ...).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/flow/canvas_handler.h"
#include "gameplay_launcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fx/fx_system.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_system.h"
#include "windowed_game.h"

using namespace engine;

namespace {

constexpr const char* kPresetNames[] = {"low", "medium", "high"};

struct PresetFrames {
    std::vector<double> frame, cpu, gpu, swap;  // milliseconds, one entry a frame
    double drawCalls = 0, renderers = 0, particles = 0;
    int sceneWidth = 0, sceneHeight = 0;
    int samples = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_PresetsInTurn(benchmark::State& state) {
    WindowedGame game(state, "emberlift_quality_bench");
    Window* window = game.window.get();
    if (!window) return;
    constexpr int kRounds = 6, kSettleFrames = 75, kMeasuredFrames = 30;
    std::array<PresetFrames, 3> presets;
    {
        GameplayLauncher launcher(game.dataDir);
        launcher.window = window;
        launcher.launch();
        Engine& engine = *launcher.game;
        canvas_handler& ch = *canvas_handler::instance;
        ch.screens().Play();
        launcher.frames(130);
        GameObject* truck = ch.player();
        const Vec3 ahead = truck->transform().position() + truck->transform().forward() * 70.0f;
        engine.instantiate(*engine.findTemplate("Mission1"), ahead, Quat(1, 0, 0, 0));
        Input::setAxisOverride("Vertical", 1);
        launcher.frames(60);
        // Then it brakes and stands facing the fire, braking again whenever it creeps.
        auto* body = truck->getComponent<Rigidbody>();
        auto standStill = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                const float forward = glm::dot(body->velocity(), truck->transform().forward());
                Input::setAxisOverride("Vertical", forward > 0.05f ? -1.0f : 0.0f);
                launcher.frames(1);
            }
        };
        standStill(240);
        auto* renderer = engine.system<RenderSystem>();
        auto* fx = engine.system<FxSystem>();
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const char* pictures = std::getenv("EMBERLIFT_PRESET_PICTURES");
        int preset = 2;  // the options start at high
        for (auto _ : state) {
            for (int round = 0; round < kRounds; ++round) {
                for (int next = 0; next < 3; ++next) {
                    ch.options().QualityStep(next - preset);
                    preset = next;
                    // Long enough for the particle counts to settle at the new emission share.
                    standStill(kSettleFrames);
                    PresetFrames& p = presets[size_t(preset)];
                    for (int f = 0; f < kMeasuredFrames; ++f) {
                        const auto start = Clock::now();
                        engine.frame(1.0 / 60.0);
                        const auto issued = Clock::now();
                        window->finish();
                        const auto drawn = Clock::now();
                        window->swap();
                        const auto shown = Clock::now();
                        p.frame.push_back(ms(start, shown));
                        p.cpu.push_back(ms(start, issued));
                        p.gpu.push_back(ms(issued, drawn));
                        p.swap.push_back(ms(drawn, shown));
                        p.drawCalls += renderer->stats().drawCalls;
                        p.renderers += renderer->stats().renderersDrawn;
                        p.particles += fx->particleCount();
                        p.sceneWidth = renderer->stats().sceneWidth;
                        p.sceneHeight = renderer->stats().sceneHeight;
                        ++p.samples;
                    }
                    if (pictures && round == 0) {
                        renderer->requestScreenshot(std::string(pictures) + "/" + kPresetNames[preset] + ".png");
                        launcher.frames(1);
                    }
                }
            }
        }
        Input::clearAxisOverrides();
    }
    std::printf("\n%-7s %9s %8s %8s %8s %7s %9s %10s %9s\n", "preset", "frame_ms", "cpu_ms", "gpu_ms",
                "swap_ms", "draws", "renderers", "scene_px", "particles");
    for (size_t i = 0; i < presets.size(); ++i) {
        const PresetFrames& p = presets[i];
        const double n = std::max(1, p.samples);
        std::printf("%-7s %9.2f %8.2f %8.2f %8.2f %7.1f %9.1f %5dx%-4d %9.1f\n", kPresetNames[i],
                    median(p.frame), median(p.cpu), median(p.gpu), median(p.swap), p.drawCalls / n,
                    p.renderers / n, p.sceneWidth, p.sceneHeight, p.particles / n);
        const std::string name = kPresetNames[i];
        state.counters[name + "_ms"] = median(p.frame);
        state.counters[name + "_cpu_ms"] = median(p.cpu);
        state.counters[name + "_gpu_ms"] = median(p.gpu);
    }
    const double high = median(presets[2].frame);
    const double lowRatio = high / std::max(1e-9, median(presets[0].frame));
    const double mediumRatio = high / std::max(1e-9, median(presets[1].frame));
    std::printf("frame rate over high's: low %.2fx, medium %.2fx (medians of %d frames each)\n\n", lowRatio,
                mediumRatio, presets[0].samples);
    state.counters["low_speedup"] = lowRatio;
    state.counters["medium_speedup"] = mediumRatio;
}
BENCHMARK(BM_PresetsInTurn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
