#pragma once
// The real gameplay scene, run headless through the program's own platform wiring: the player's view
// of the game, driven through the named axes and the controller's operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gameplay_launcher.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace game_test {

inline std::string sceneTestFolder() {
    return (std::filesystem::temp_directory_path() /
            ("emberlift_scene_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        .string();
}

// A fixture may change `options` in its constructor; SetUp launches with them.
struct GameplayScene : ::testing::Test, GameplayLauncher {
    GameplayScene() : GameplayLauncher(sceneTestFolder()) {}

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        std::filesystem::remove_all(dataDir);
        launch();
    }
    void TearDown() override {
        quit();
        std::filesystem::remove_all(dataDir);
    }
};

}  // namespace game_test
