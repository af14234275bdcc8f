#pragma once
// The real gameplay scene, loaded headless with every platform system the program has: the player's
// view of the game, driven through the named axes and the controller's operations.
#include <memory>

#include "game/crosspromo/IAS_Manager.h"
#include "game_fixture.h"
#include "platform/anim/anim_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/fx/fx_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/register_vehicle.h"

namespace game_test {

inline void registerPlatformTypesOnce() {
    static bool done = [] {
        auto& r = engine::TypeRegistry::global();
        engine::registerRenderTypes(r);
        engine::registerAudioTypes(r);
        engine::registerUiTypes(r);
        engine::registerVehicleTypes(r);
        engine::registerFxTypes(r);
        engine::registerAnimTypes(r);
        return true;
    }();
    (void)done;
}

struct GameplayScene : Game {
    void SetUp() override {
        registerPlatformTypesOnce();
        Game::SetUp();
        engine.addSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Output::Null));
        engine.addSystem(std::make_unique<engine::UiSystem>(engine));
        engine.addSystem(std::make_unique<engine::RenderSystem>(engine, nullptr));
        const std::string assets = EMBERLIFT_ASSETS_DIR;
        IAS_Manager::setAssetsFolder(assets);
        engine.setSceneList({assets + "/scenes/start.json", assets + "/scenes/gameplay.json"});
        engine.loadScene(1);
        frames(2);
    }
    // Frames at 60 per second, as the headless runner plays them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace game_test
