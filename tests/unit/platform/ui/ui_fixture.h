/*
 * Builds a real engine for each test, writes the scene text to a temporary file, loads it as scene
 * 0 and steps one frame, so that a test starts from running components and a finished layout. The
 * test then sends pointers or keys, steps frames of 1/60 second, and reads back rectangles or the
 * calls recorded on the scene object named Logic. A scene has to be loaded before object, rect or
 * calls is used, since they look objects up by path.
 */
#pragma once
// A real engine with input, the user interface and the headless renderer, loading scenes from text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/platform_setup.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"

namespace uitest {

// The game side of a binding: records what reached it.
struct Recorder : engine::Component {
    std::vector<std::string> calls;
    static void describe(engine::TypeInfo<Recorder>& t) {
        t.op("Play", &Recorder::Play);
        t.op("Boost", &Recorder::Boost);
        t.op("Pick", &Recorder::Pick);
    }
    void Play() { calls.push_back("Play"); }
    void Boost(bool on) { calls.push_back(on ? "Boost:true" : "Boost:false"); }
    void Pick(int n) { calls.push_back("Pick:" + std::to_string(n)); }
};

struct UiFixture : ::testing::Test {
    engine::Engine engine;
    engine::ApplicationHost host;
    engine::InputSystem* input = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::RenderSystem* renderer = nullptr;
    std::filesystem::path dir;

    // The host is registered before the systems are installed and the types before a scene is
    // read, and the log starts empty so that a search of it finds this test's messages.
    void SetUp() override {
        using namespace engine;
        Log::setEcho(false);
        Log::clear();
        host.launchBrowser = false;
        engine.services().set<ApplicationHost>(&host);
        auto& types = TypeRegistry::global();
        registerRenderTypes(types);
        registerUiTypes(types);
        types.component<Recorder>("Recorder");
        renderer = installEngineSystems(engine);
        input = engine.system<InputSystem>();
        ui = engine.system<UiSystem>();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("ui_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void load(const std::string& json) {
        auto file = dir / "scene.json";
        std::ofstream(file) << json;
        engine.setSceneList({file.string()});
        engine.loadScene(0);
        frame();
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    // Lays out at once, so rectangles can be read without stepping a frame.
    void resize(int width, int height) {
        host.screenWidth = width;
        host.screenHeight = height;
        ui->layout();
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* g = engine.find(path);
        if (!g) throw std::runtime_error("no object " + path);
        return *g;
    }
    std::vector<std::string>& calls() { return object("Logic").getComponent<Recorder>()->calls; }
    engine::Rect2 rect(const std::string& path) {
        // An object outside the layout gives an empty rectangle at (-1, -1).
        return ui->rectOf(object(path)).value_or(engine::Rect2{-1, -1, 0, 0});
    }
    static engine::Vec2 centre(const engine::Rect2& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

}  // namespace uitest
