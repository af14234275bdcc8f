#pragma once
// The real gameplay scene, run headless through the program's own platform wiring: the player's view
// of the game, driven through the named axes and the controller's operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui_automation.h"

namespace game_test {

struct GameplayScene : ::testing::Test {
    Options options;  // a fixture may change them in its constructor; launch() adds the rest
    bool answerFirstRun = true;  // launch() answers the first run's questions as a new player would
    std::string dataDir;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<PlatformSetup> platform;

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("emberlift_scene_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        launch();
    }
    void TearDown() override {
        quit();
        std::filesystem::remove_all(dataDir);
    }
    // Starts the program on the data folder and waits on the gameplay scene's menu, past the
    // consent form and the ads question of a first run, as a new player would.
    void launch() {
        game = std::make_unique<engine::Engine>();
        Options o = options;
        o.headless = true;
        o.dataDir = dataDir;
        platform = std::make_unique<PlatformSetup>(*game, o, EMBERLIFT_ASSETS_DIR, nullptr);
        game->loadScene(1);
        frames(5);
        if (!answerFirstRun) return;
        for (const char* answer :
             {"ConsentForm/Backdrop/Panel/Consent", "Canvas/ConsentScreen/Card/Continue"}) {
            engine::GameObject* button = game->find(answer);
            if (button && button->activeInHierarchy()) engine::clickObject(*button);
            frames(1);
        }
    }
    void quit() {
        engine::Input::clearAxisOverrides();
        platform.reset();
        game.reset();
    }
    // Frames at 60 per second, as the headless runner plays them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // The object at that path from the scene root is there and active in the hierarchy.
    bool shown(const char* path) const {
        engine::GameObject* go = game->find(path);
        return go && go->activeInHierarchy();
    }
};

}  // namespace game_test
