#pragma once
// A headless engine wired as the program wires it (input, the user interface, the null renderer) with
// the real settings store, for the SDKs that draw in the game window. addSdk installs the engine's
// systems with the SDK under test in its place in the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/platform_setup.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"

namespace sdktest {

// The game under the ad: what reached it of the back key and the focus changes.
struct GameProbe : engine::Component {
    int backPresses = 0;
    std::vector<bool> focus;
    void update() override {
        if (engine::Input::getKeyDown(engine::Key::Escape)) backPresses++;
    }
    void onApplicationFocus(bool focused) override { focus.push_back(focused); }
};

struct SdkFixture : ::testing::Test {
    engine::Engine engine;
    engine::ApplicationHost host;
    std::unique_ptr<engine::SettingsStore> store;
    std::filesystem::path dir;
    GameProbe* game = nullptr;

    void SetUp() override {
        using namespace engine;
        Log::setEcho(false);
        Log::clear();
        host.launchBrowser = false;
        engine.services().set<ApplicationHost>(&host);
        dir = std::filesystem::temp_directory_path() /
              ("sdk_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        store = openSqliteSettingsStore(dir.string());
        engine.services().set<SettingsStore>(store.get());
        registerRenderTypes(TypeRegistry::global());
        registerUiTypes(TypeRegistry::global());
        TypeRegistry::global().component<GameProbe>("GameProbe");
    }
    void TearDown() override {
        engine::Time::setTimeScale(1);
        engine.shutdown();
        store.reset();  // its writes are done before the folder goes
        std::filesystem::remove_all(dir);
    }

    template <class T>
    T* addSdk(std::unique_ptr<T> sdk) {
        T* raw = sdk.get();
        if constexpr (std::is_base_of_v<engine::AdSdk, T>)
            installEngineSystems(engine, nullptr, engine::AudioSystem::Output::Null, std::move(sdk));
        else
            installEngineSystems(engine, nullptr, engine::AudioSystem::Output::Null, nullptr, std::move(sdk));
        game = engine.createObject("Game")->addComponent<GameProbe>();
        return raw;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void back() {
        engine::Input::injectKeyDown(engine::Key::Escape);
        frames(1);
    }
    bool click(const std::string& path) {
        engine::GameObject* go = engine.find(path);
        return go && engine::clickObject(*go);
    }
    bool shown(const std::string& path) {
        engine::GameObject* go = engine.find(path);
        return go && go->activeInHierarchy();
    }
};

}  // namespace sdktest
