#pragma once
// The real gameplay scene through the program's own platform wiring, for tests and benchmarks alike:
// started on its own data folder, headless or in a given window, past the consent questions of a
// first run, then stepped at 60 frames a second.
#include <filesystem>
#include <memory>
#include <string>

#include "app/platform_setup.h"
#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/ui/ui_automation.h"

struct GameplayLauncher {
    Options options;  // set before launch(); it adds the data folder and, without a window, headless
    bool answerFirstRun = true;  // launch() answers the first run's questions as a new player would
    std::string dataDir;
    engine::Window* window = nullptr;  // frames are swapped to it when set
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<PlatformSetup> platform;

    explicit GameplayLauncher(std::string folder) : dataDir(std::move(folder)) {}
    ~GameplayLauncher() { quit(); }

    // Starts the program on the data folder and waits on the gameplay scene's menu, as a new player
    // would: the consent form and the ads question answered.
    void launch() {
        game = std::make_unique<engine::Engine>();
        Options o = options;
        o.headless = window == nullptr;
        o.dataDir = dataDir;
        platform = std::make_unique<PlatformSetup>(*game, o, EMBERLIFT_ASSETS_DIR, window);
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
    // Launches on a fresh data folder and presses Play: driving, past the loading card.
    void launchDriving() {
        std::filesystem::remove_all(dataDir);
        launch();
        controller().screens().Play();
        frames(130);
    }
    void quit() {
        engine::Input::clearAxisOverrides();
        platform.reset();
        game.reset();
    }
    canvas_handler& controller() const { return *canvas_handler::instance.get(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frame(1.0 / 60.0);
            if (window) window->swap();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // The object at that path from the scene root, or the one referred to, is there and active in
    // the hierarchy, as the game's own panels see it.
    bool shown(const char* path) const { return panels::shown(game->find(path)); }
    static bool shown(const engine::Ref<engine::GameObject>& object) { return panels::shown(object); }
};
