// The phone's lifecycle events pushed through SDL's queue into the program's own event handling, on
// the real gameplay scene: going to the background, low memory and being terminated pause a running
// game with nothing unsaved; coming back leaves it paused for the player.
#include <SDL.h>

#include "game/flow/canvas_handler.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct Lifecycle : game_test::GameplayScene {
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        GameplayScene::SetUp();
    }
    void TearDown() override {
        GameplayScene::TearDown();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    void drive() {
        ch()->screens().Play();
        seconds(2.1);
        ASSERT_TRUE(ch()->scene().GamePlay->activeInHierarchy());
        ASSERT_FLOAT_EQ(Time::timeScale(), 1);
    }
    // As the frame loop does: everything queued goes to the program's handler.
    void deliver(std::initializer_list<Uint32> types) {
        for (Uint32 type : types) {
            SDL_Event e{};
            e.type = type;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) platform->handleEvent(e);
    }
    bool paused() const { return ch()->screens().Pause_Panel->activeInHierarchy() && Time::timeScale() == 0; }
    // What a fresh start of the program would read from the store.
    int32_t storedCash() const { return openSqliteSettingsStore(dataDir + "/store")->getInt("Cash", -1); }
};

TEST_F(Lifecycle, BackgroundPausesWithTheProgressOnDiskAndForegroundStaysPaused) {
    drive();
    ch()->coins().UpdateCash(25);
    deliver({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    EXPECT_TRUE(paused());
    EXPECT_EQ(storedCash(), 35) << "a process killed in the background keeps the coins";
    frames(30);
    EXPECT_TRUE(paused());
    deliver({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    EXPECT_TRUE(paused()) << "the player resumes, not the system";
    ch()->screens().Pause_Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Lifecycle, LowMemoryAndTerminatingPause) {
    drive();
    deliver({SDL_APP_LOWMEMORY});
    EXPECT_TRUE(paused());
    EXPECT_FALSE(game->quitRequested());
    ch()->screens().Pause_Resume();
    deliver({SDL_APP_TERMINATING});
    EXPECT_TRUE(paused());
    EXPECT_TRUE(game->quitRequested());
}

TEST_F(Lifecycle, AtTheMainMenuThereIsNothingToPause) {
    deliver({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND});
    EXPECT_TRUE(ch()->scene().MainMenuPanel->activeInHierarchy());
    EXPECT_FALSE(ch()->screens().Pause_Panel->activeInHierarchy());
}

}  // namespace
