// The cost of one headless frame of the gameplay scene while the truck drives through the city, and
// while it flies over it: every platform system the program runs, with the null renderer and audio.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/canvas_handler.h"
#include "game/register_game.h"
#include "platform/anim/anim_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/fx/fx_system.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/register_vehicle.h"

using namespace engine;

namespace {

struct Game {
    Engine engine;
    ApplicationHost host;
    std::unique_ptr<SettingsStore> store;
    std::string dataDir = (std::filesystem::temp_directory_path() / "emberlift_game_bench").string();

    Game() {
        static bool registered = [] {
            auto& r = TypeRegistry::global();
            registerRenderTypes(r);
            registerAudioTypes(r);
            registerUiTypes(r);
            registerPhysicsTypes(r);
            registerVehicleTypes(r);
            registerFxTypes(r);
            registerAnimTypes(r);
            registerGameTypes(r);
            return true;
        }();
        (void)registered;
        Log::setEcho(false);
        std::filesystem::remove_all(dataDir);
        store = openSqliteSettingsStore(dataDir);
        host.launchBrowser = false;
        engine.services().set<ApplicationHost>(&host);
        engine.services().set<SettingsStore>(store.get());
        engine.addSystem(std::make_unique<AudioSystem>(AudioSystem::Output::Null));
        engine.addSystem(std::make_unique<InputSystem>());
        engine.addSystem(std::make_unique<UiSystem>(engine));
        engine.addSystem(std::make_unique<RenderSystem>(engine, nullptr));
        const std::string assets = EMBERLIFT_ASSETS_DIR;
        IAS_Manager::setAssetsFolder(assets);
        engine.setSceneList({assets + "/scenes/start.json", assets + "/scenes/gameplay.json"});
        engine.loadScene(1);
        frames(2);
        canvas_handler::instance->Play();
        frames(130);
    }
    ~Game() {
        Input::clearAxisOverrides();
        std::filesystem::remove_all(dataDir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
};

void BM_DrivingFrame(benchmark::State& state) {
    Game game;
    Input::setAxisOverride("Vertical", 1);
    Input::setAxisOverride("Horizontal", 0.3f);  // a wide circle keeps it among the blocks
    game.frames(120);
    for (auto _ : state) game.frames(1);
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

void BM_FlyingFrame(benchmark::State& state) {
    Game game;
    canvas_handler::instance->Fly();
    Input::setAxisOverride("Vertical", 1);
    game.frames(600);
    for (auto _ : state) game.frames(1);
}
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
