// Losing focus on every screen of the real gameplay scene: the game stands still and is silent until
// the player asks for it back, and coming back into focus alone changes nothing.
#include <functional>

#include "game/flow/OptionsScreen.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// Plays the scene through focus events sent to the game. Two different holds are told apart: the
// panel on the main canvas, which held() reports, and the ad card's own Held panel.
struct FocusLoss : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    bool held() const { return shown("Canvas/FocusHoldPanel"); }
    void click(const char* path) {
        // A fatal assertion in a helper leaves only the helper. After a wrong path the test is
        // marked as failed but runs on, so later failures may just follow from this one.
        GameObject* go = game->find(path);
        ASSERT_TRUE(go) << path;
        ASSERT_TRUE(clickObject(*go)) << path;
        frames(1);
    }
    std::string countdown() const {
        return game->find("HouseAds/Card/Countdown")->getComponent<UiText>()->text();
    }
    // Lost, a while away, back: still held, still and silent.
    void awayAndBack() {
        game->sendApplicationFocus(false);
        frames(1);
        seconds(2);
        game->sendApplicationFocus(true);
        frames(1);
    }
};

// Uses one running game for all screens, so it also shows that a hold can be entered and left
// repeatedly.
TEST_F(FocusLoss, OnTheMenuItsScreensAndTheGarageTheGameWaitsForContinue) {
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    // The order matters: each entry starts from the screen the one before it left open. That is
    // why the options entry first leaves the garage, and the road entry first closes the options.
    const Screen screens[] = {
        {"main menu", [] {}},
        {"garage from the menu", [&] { ch()->garage().MainMenuToGarage(); }},
        {"options over the menu",
         [&] {
             ch()->garage().GarageToMainMenu();
             ch()->options().OpenOptions();
         }},
        {"garage from the road",
         [&] {
             ch()->options().CloseOptions();
             StoredKeys::Tutorial.write(1);  // a player past the tutorial, which keeps the garage shut
             ch()->screens().Play();
             seconds(2.1);
             ch()->garage().OnClickGaragetwo();
             EXPECT_TRUE(ch()->garage().VehicleSelectionPanel->activeInHierarchy());
         }},
    };
    ASSERT_FALSE(held());
    for (const Screen& s : screens) {
        s.open();
        frames(2);
        // Time and sound must be running before the focus goes; otherwise the zeros checked
        // afterwards would prove nothing.
        ASSERT_FLOAT_EQ(Time::timeScale(), 1) << s.name;
        ASSERT_GT(AudioListener::volume(), 0) << s.name;
        awayAndBack();
        EXPECT_TRUE(held()) << s.name;
        EXPECT_FLOAT_EQ(Time::timeScale(), 0) << s.name;
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0) << s.name;
        EXPECT_FALSE(ch()->screens().Pause_Panel->activeInHierarchy()) << s.name << ": no pause card off the road";
        click("Canvas/FocusHoldPanel/Card/Continue");
        EXPECT_FALSE(held()) << s.name;
        EXPECT_FLOAT_EQ(Time::timeScale(), 1) << s.name;
        EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << s.name;
    }
}

TEST_F(FocusLoss, TheBackKeyIsContinueWhileHeldAndOnlyThat) {
    ch()->options().OpenOptions();
    game->sendApplicationFocus(false);
    frames(1);
    ASSERT_TRUE(held());
    // The options are open under the hold, and Escape would normally act on them. One press must
    // be used up by the hold alone.
    Input::injectKeyDown(Key::Escape);
    frames(1);
    EXPECT_FALSE(held());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(ch()->options()._options->gameObject().activeInHierarchy()) << "the screen under the card stays open";
}

TEST_F(FocusLoss, TheQuitDialogKeepsItsStoppedTimeAndTheSoundSwitchIsKept) {
    ch()->options().SetSound();  // off
    ch()->screens().Quit();
    awayAndBack();
    EXPECT_TRUE(held());
    click("Canvas/FocusHoldPanel/Card/Continue");
    // Continue gives back the state from before the hold, not a fixed one: time was already
    // stopped by the dialog, so it stays at 0 until the second Quit closes it.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the quit dialog is still up";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0) << "the sound was off before";
    ch()->screens().Quit();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(FocusLoss, AnAdCardHoldsItsCountdownUntilContinueAndTheGarageStaysAsItWas) {
    ch()->garage().MainMenuToGarage();
    seconds(1.5);  // the video slot loads
    ch()->garage().WatchVideoAdForFreeCar();
    frames(2);
    ASSERT_TRUE(shown("HouseAds/Card"));
    EXPECT_FALSE(held()) << "the card taking the focus is not the player leaving";
    EXPECT_FALSE(shown("HouseAds/Card/Held"));
    // Lets the video play for a second, so the remembered text comes from a countdown that is
    // under way.
    seconds(1);
    const std::string before = countdown();
    awayAndBack();
    EXPECT_TRUE(shown("HouseAds/Card/Held"));
    EXPECT_FALSE(held()) << "the card holds itself; nothing piles up behind it";
    EXPECT_EQ(countdown(), before) << "the video does not play on while the player is away";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    click("HouseAds/Card/Held/Continue");
    EXPECT_FALSE(shown("HouseAds/Card/Held"));
    seconds(2);
    EXPECT_NE(countdown(), before) << "and goes on after Continue";
    // Watched to the end, away time not counted, it still earns its reward.
    seconds(13);
    EXPECT_EQ(countdown(), "Reward earned");
    click("HouseAds/Card/Close");
    frames(2);
    EXPECT_FALSE(shown("HouseAds/Card"));
    EXPECT_FALSE(held());
    EXPECT_TRUE(ch()->garage().VehicleSelectionPanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The log line shows that closing the card also reached the reward callback, not just that the
    // card went out of sight.
    EXPECT_TRUE(Log::contains("HandleRewardedAdClosed event received"));
}

}  // namespace
