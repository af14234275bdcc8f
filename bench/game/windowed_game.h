#pragma once
// What the windowed game benches share: a hidden 1280x720 window without vsync (the benchmark is
// skipped when none can be made) and a data folder of the bench's own, emptied before and after. The
// window outlives the engine a bench runs in it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/render/window.h"
#include "../data_folder.h"

struct WindowedGame {
    std::unique_ptr<engine::Window> window;
    std::string dataDir;

    WindowedGame(benchmark::State& state, const char* folder)
        : dataDir(benchDataFolder(folder).string()) {
        engine::WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.width = 1280;
        options.height = 720;
        std::string error;
        window = engine::Window::create(options, &error);
        if (!window) state.SkipWithError(("no window: " + error).c_str());
        engine::Log::setEcho(false);
        std::filesystem::remove_all(dataDir);
    }
    ~WindowedGame() { std::filesystem::remove_all(dataDir); }
};
