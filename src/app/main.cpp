// Emberlift: the window and frame loop, the headless runner and the automation driver's wiring.
#include <SDL.h>

#include <fmt/format.h>
#include <chrono>
#include <cstdio>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/automation.h"
#include "app/options.h"
#include "app/platform_setup.h"
#include "app/run_stats.h"
#include "game/flow/canvas_handler.h"
#include "game/missions/MissionFlow.h"
#include "platform/core/application.h"
#include "platform/core/asset_reader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/settings_store.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#ifdef __ANDROID__
#include "game/crosspromo/JarLoader.h"
#include "platform/android/jni_java_bridge.h"
#endif

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int runWindowed(Engine& engine, Window& window, PlatformSetup& platform, RunStats& stats) {
    auto* renderer = engine.system<RenderSystem>();
    auto last = Clock::now();
    while (!engine.quitRequested()) {
        auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) engine.requestQuit();
            window.handleWindowEvent(e);
            platform.handleEvent(e);
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.frame(dt);
        window.swap();
        stats.addFrame(secondsSince(frameStart), renderer->stats(), canvas_handler::currentPhase());
    }
    return 0;
}

int runScreenshot(Engine& engine, RenderSystem& renderer, const Options& o, RunStats& stats) {
    double seconds = o.seconds.value_or(3.0);
    long frames = std::max(1L, std::lround(seconds / o.dt));
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
        auto frameStart = Clock::now();
        engine.frame(o.dt);
        stats.addFrame(secondsSince(frameStart), renderer.stats(), canvas_handler::currentPhase());
    }
    return renderer.saveScreenshot(o.screenshot) ? 0 : 1;
}

// Fixed frame time: headless, or a script driving a real window.
int runFixed(Engine& engine, PlatformSetup& platform, const Options& o, Window* window, RunStats& stats) {
    auto* renderer = engine.system<RenderSystem>();
    auto wallStart = Clock::now();
    double simulated = 0;
    auto frame = [&] {
        auto frameStart = Clock::now();
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) engine.requestQuit();  // the window closed, or SIGTERM / SIGINT
                window->handleWindowEvent(e);
                platform.handleEvent(e);
            }
        }
        engine.frame(o.dt);
        if (window) window->swap();
        stats.addFrame(secondsSince(frameStart), renderer->stats(), canvas_handler::currentPhase());
        simulated += o.dt;
    };
    int code = 0;
    if (!o.script.empty()) {
        AutomationHooks hooks = platform.automationHooks();
        hooks.stat = statsReader(stats);
        AutomationDriver driver(engine, std::move(hooks), o.dt, frame);
        code = driver.runFile(o.script);
    } else {
        long frames = o.frames ? *o.frames : std::lround(o.seconds.value_or(10.0) / o.dt);
        for (long i = 0; i < frames && !engine.quitRequested(); ++i) frame();
    }
    double wall = secondsSince(wallStart);
    std::printf("simulated %.1f s in %.2f s (%.0fx real time)\n", simulated, wall,
                wall > 0 ? simulated / wall : 0.0);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // glibc gives each thread that allocates an arena of its own, and what a background loader frees
    // there stays resident: over 10 MB once the city is read on another thread. With one arena the
    // main thread reuses it.
    mallopt(M_ARENA_MAX, 1);
#endif
    Options o;
    try {
        o = parseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "emberlift: " << e.what() << std::endl;
        return 2;
    }
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    Log::setEchoInfo(o.verbose);
    if (!o.assetsDir.empty()) setAssetRoot(o.assetsDir);
    const std::string& assets = assetRoot();
#ifndef __ANDROID__
    if (assets.empty()) {
        std::string looked;
        for (const std::string& folder : assetFoldersBesideProgram()) looked += "\n  " + folder;
        std::cerr << "emberlift: cannot find the game's assets (scenes/start.json) in" << looked
                  << "\nreinstall the game or name the folder with --assets" << std::endl;
        return 2;
    }
#endif
    if (!readAsset(assetPath("scenes/start.json"))) {
        std::cerr << "emberlift: the assets folder '" << assets << "' has no scenes/start.json (see --assets)"
                  << std::endl;
        return 2;
    }

    try {
        // The window outlives the engine: the renderer's systems release GL objects as they go.
        std::unique_ptr<Window> window;
        bool windowed = !o.headless;
        if (windowed) {
            WindowOptions wo;
#ifdef __ANDROID__
            wo.gles = true;  // the only GL a phone has
            // Landscape either way up, over the whole screen; the UI keeps to the display's safe area.
            wo.fullscreen = true;
            wo.resizable = false;
            wo.orientations = "LandscapeLeft LandscapeRight";
            // The back key reaches the game (pause, close, the quit dialog) instead of closing the activity.
            SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#else
            wo.gles = o.gles;
#endif
            wo.width = o.width;
            wo.height = o.height;
            wo.hidden = !o.screenshot.empty();
            std::string error;
            window = Window::create(wo, &error);
            if (!window) {
                std::cerr << "emberlift: cannot open the window: " << error << std::endl;
                return 1;
            }
        }
#ifdef __ANDROID__
        // SDL's main thread was started by Java, so the app's own classes are visible from it: the bridge
        // looks them up here, once, for every thread.
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        JavaVM* vm = nullptr;
        env->GetJavaVM(&vm);
        static JniJavaBridge bridge(vm, env, {JarLoader::kPlayerClass, JarLoader::kPackageListerClass});
        setJavaBridge(&bridge);
#endif
        Engine engine;
        Random::seed(o.seed);
        if (o.mission) MissionFlow::pinOffers(*o.mission - 1);
        PlatformSetup platform(engine, o, assets, window.get());
        auto* renderer = engine.system<RenderSystem>();
        if (windowed) renderer->startWithPlainFrame();
        engine.loadScene(0);
        RunStats stats;
        int code = 0;
        if (!windowed || !o.script.empty())
            code = runFixed(engine, platform, o, window.get(), stats);
        else if (!o.screenshot.empty())
            code = runScreenshot(engine, *renderer, o, stats);
        else
            code = runWindowed(engine, *window, platform, stats);
        if (o.stats) std::fputs(stats.report().c_str(), stdout);
        return code;
    } catch (const LoadError& e) {
        std::cerr << "emberlift: " << e.what() << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "emberlift: " << e.what() << std::endl;
        return 1;
    }
}
