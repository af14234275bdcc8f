/*
 * Tests the controller behind the menus, driving, pausing, sound, booster, store links and cash on
 * a small hand-built scene. The fixture supplies plain panels and one truck template, and each
 * test takes the first step itself, so stored values can be put in place before it. After that the
 * tests call the same methods the screens use and read the results from panels, Prefs, the time
 * scale, the listener volume or the addresses the host was asked to open. Stepping by hand makes
 * timing exact enough to check a single frame.
 */
#include "game/flow/canvas_handler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightModel.h"
#include "game_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/ui/graphics.h"

using namespace engine;

namespace {

// The controller with the panels the flow needs and one truck template.
struct Controller : game_test::Game {
    // Both pointers are borrowed: the objects are created through the engine and the fixture never
    // deletes them.
    canvas_handler* ch = nullptr;
    GameObject* truckTemplate = nullptr;


    void SetUp() override {
        Game::SetUp();
        truckTemplate = engine.createTemplate("Truck0");
        auto* c = truckTemplate->addComponent<BoxCollider>();
        c->setSize({2, 1, 4});
        // Without gravity a spawned truck does not fall during the steps, so its position and the
        // meter can be checked without a ground in the scene.
        truckTemplate->addComponent<Rigidbody>()->setUseGravity(false);
        truckTemplate->addComponent<ControlsSwitcher>()->wheelColliders.clear();

        ui = object("Canvas");
        ch = ui->addComponent<canvas_handler>();
        // One template means that 0 is the only valid truck number, which the first test relies
        // on.
        ch->truck().Player_to_creat = {truckTemplate};
        ch->truck().position_to_creat = object("Spawn");
        ch->truck().position_to_creat->transform().setPosition({5, 1, 7});
        ch->scene().MainMenuPanel = panel("MainMenuPanel");
        ch->scene().GamePlay = panel("GamePlay");
        ch->screens().Pause_Panel = panel("Pause_Panel");
        ch->screens().Quit_Panel = panel("Quit_Panel");
        ch->screens().LoadingPanel = panel("LoadingPanel");
        ch->options().SoundOnPng = panel("SoundOnPng", true);
        ch->truck().SelectedFly = panel("SelectedFly");
        auto* meter = object("BoostImg", ui)->addComponent<UiImage>();
        ch->truck().BoostImg = meter;
    }
    // The first step is left to the tests and not taken in SetUp, so that a test can write Prefs
    // before the controller starts.
    void startGame() { step(); }
};

// Number 7 has no template behind it. CreatePlayer must still produce a truck, and it corrects the
// number both in memory and in the store, so the bad value does not return at the next run. With
// no earlier truck, the new one stands at the spawn point.
TEST_F(Controller, AStoredTruckNumberOutsideTheTemplatesFallsBackToTheFirstTruck) {
    Prefs::setInt("PlayerNo", 7);
    startGame();
    ch->truck().CreatePlayer();
    ASSERT_TRUE(ch->scene().Player);
    EXPECT_EQ(ch->truck().PlayerNo, 0);
    EXPECT_EQ(Prefs::getInt("PlayerNo", -1), 0);
    EXPECT_TRUE(Log::contains("PlayerNo 7"));
    EXPECT_EQ(ch->scene().Player->transform().position(), Vec3(5, 1, 7));
}

TEST_F(Controller, AReplacementTruckAppearsOneUnitAboveTheOldOneUnturned) {
    startGame();
    ch->truck().CreatePlayer();
    GameObject* first = ch->scene().Player.get();
    // The turn and the tilt are there to be lost: the replacement takes over the place, with
    // height 3 becoming 4, but not the rotation.
    first->transform().setPositionAndRotation({20, 3, -4}, eulerToQuat({0, 135, 10}));
    ch->truck().CreatePlayer();
    ASSERT_TRUE(ch->scene().Player);
    EXPECT_NE(ch->scene().Player.get(), first);
    // The old truck is only marked for destruction here. No step has run since, so the pointer can
    // still be read.
    EXPECT_TRUE(first->destroyRequested());
    EXPECT_NEAR(glm::length(ch->scene().Player->transform().position() - Vec3(20, 4, -4)), 0, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product with the identity is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(ch->scene().Player->transform().rotation(), Quat(1, 0, 0, 0))), 1, 1e-6f);
}

TEST_F(Controller, PauseSilencesEverythingAndResumeRestoresTheStoredSetting) {
    startGame();
    // The muted case matters as much as the other one: a resume that simply set the volume to 1
    // would pass for 1 and fail for 0.
    for (int stored : {1, 0}) {
        SCOPED_TRACE(stored);
        Prefs::setInt("AudioVolume", stored);
        ch->options().Sound();
        ch->scene().GamePlay->setActive(true);
        ch->screens().Pause_Resume();
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
        EXPECT_TRUE(ch->screens().Pause_Panel->activeSelf());
        EXPECT_FALSE(ch->scene().GamePlay->activeSelf());
        ch->screens().Pause_Resume();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(AudioListener::volume(), stored ? 1.0f : 0.0f);
        EXPECT_EQ(ch->options().SoundOnPng->activeSelf(), stored != 0);
    }
}

// Pause_Resume is a toggle, so a second loss of focus that called it blindly would resume the game
// behind the player's back. Focus loss pauses only when the driving display is active and time is
// still running, and the steps below take these conditions away one at a time.
TEST_F(Controller, LosingFocusWhileDrivingPausesOnlyOnce) {
    startGame();
    ch->scene().GamePlay->setActive(true);
    engine.sendApplicationFocus(false);
    EXPECT_TRUE(ch->screens().Pause_Panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    engine.sendApplicationFocus(false);  // already paused: stays paused
    EXPECT_TRUE(ch->screens().Pause_Panel->activeSelf());
    engine.sendApplicationFocus(true);  // coming back leaves the choice to the player
    EXPECT_TRUE(ch->screens().Pause_Panel->activeSelf());
    ch->screens().Pause_Resume();
    ch->screens().Quit();  // the quit dialog over driving has stopped time already
    engine.sendApplicationFocus(false);
    EXPECT_FALSE(ch->screens().Pause_Panel->activeSelf());
    // Quit toggles as well: this second call closes the dialog and sets time running again.
    ch->screens().Quit();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    ch->scene().GamePlay->setActive(false);  // the main menu: nothing to pause
    engine.sendApplicationFocus(false);
    EXPECT_FALSE(ch->screens().Pause_Panel->activeSelf());
}

// A stored 5 plays at volume 1, not 5. Switching off writes 0, and switching on again writes 1, so
// the odd value is gone after one round.
TEST_F(Controller, SoundToggleCountsAnyNonZeroValueAsOn) {
    startGame();
    Prefs::setInt("AudioVolume", 5);
    ch->options().Sound();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    ch->options().SetSound();
    EXPECT_EQ(Prefs::getInt("AudioVolume", -1), 0);
    ch->options().SetSound();
    EXPECT_EQ(Prefs::getInt("AudioVolume", -1), 1);
}

TEST_F(Controller, BoosterMeterDrainsWhileHeldRefillsAfterAndStopsAtItsThresholds) {
    startGame();
    ch->truck().CreatePlayer();
    auto* model = ch->scene().Player->addComponent<FlightModel>();
    ControlsSwitcher* cs = ch->scene().CS.get();
    ASSERT_TRUE(cs);
    // The added flight model has to be linked by hand, because the booster changes maxPower
    // through the truck's switcher.
    cs->_apController = model;
    auto* meter = ch->truck().BoostImg.get();
    struct Case {
        const char* what;
        bool held;
        float fill;
        float powerDelta;  // per frame
        bool filling;      // the meter moves
    };
    // One step per case. Starting from 45, holding gives 45.5 and releasing gives 44.95, while the
    // two cases at the ends of the meter leave 45 as it is. Fills of 0.001 and 0.999 already count
    // as empty and full, so the meter stops just short of 0 and 1.
    for (Case c : {Case{"held drains and adds power", true, 0.5f, 0.5f, true},
                   Case{"held on an empty meter adds nothing", true, 0.001f, 0, false},
                   Case{"released refills and lowers power", false, 0.5f, -0.05f, true},
                   Case{"released on a full meter keeps the power", false, 0.999f, 0, false}}) {
        SCOPED_TRACE(c.what);
        // The cases share one model, switcher and meter, so everything a step may change is set
        // again first.
        model->maxPower = 45;  // boosted above the truck's own 40
        cs->UseExtrnalBoost = true;
        meter->setFillAmount(c.fill);
        ch->truck().GetBoost = c.held;
        step();
        EXPECT_NEAR(model->maxPower, 45 + c.powerDelta, 1e-4f);
        float moved = meter->fillAmount() - c.fill;
        if (!c.filling) {
            EXPECT_FLOAT_EQ(moved, 0);
        } else {
            EXPECT_NEAR(std::abs(moved), 0.13f * Time::kFixedStep, 1e-5f);
        }
        // Running dry while the button is held also switches the external boost off; the flag was
        // set to true above, so the step must have cleared it.
        if (c.held && !c.filling) {
            EXPECT_FALSE(cs->UseExtrnalBoost);
        }
    }
}

// CreatePlayer is deliberately not called: with the button held and no truck to boost, ten steps
// must neither crash nor drain the meter.
TEST_F(Controller, BeforeTheFirstTruckTheBoosterMeterStandsStill) {
    startGame();
    ch->truck().BoostImg->setFillAmount(0.5f);
    ch->truck().GetBoost = true;
    step(10);
    EXPECT_FLOAT_EQ(ch->truck().BoostImg->fillAmount(), 0.5f);
}

TEST_F(Controller, StoreLinksOpenOnlyWebAddresses) {
    startGame();
    ch->screens().RateUs();
    ch->screens().MoreGames();
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_EQ(host.opened[0], "https://play.google.com/store/apps/details?id=com.Zandolo.Emberlift");
    EXPECT_EQ(host.opened[1], "https://play.google.com/store/apps/developer?id=Zandolo");
    // The space, the ampersand and the equals sign have to be escaped, or the name would spill
    // over into a second query parameter.
    ch->screens().DeveloperName = "Zan Dolo&x=1";
    ch->screens().MoreGames();
    EXPECT_EQ(host.opened.back(), "https://play.google.com/store/apps/developer?id=Zan%20Dolo%26x%3D1");
    ch->screens().StoreHost = "file:///etc/passwd";
    ch->screens().RateUs();
    // Two links from the start and one with the escaped name make three; the file address added
    // none.
    EXPECT_EQ(host.opened.size(), 3u);
}

TEST_F(Controller, ThePlayRoutineShowsLoadingForTwoSecondsOfGameTime) {
    startGame();
    ch->screens().Play();
    EXPECT_TRUE(ch->screens().LoadingPanel->activeSelf());
    EXPECT_FALSE(ch->scene().MainMenuPanel->activeSelf());
    ASSERT_TRUE(ch->scene().Player);
    EXPECT_TRUE(ch->scene().GamePlay->activeSelf())
        << "closing the garage shows the driving display under the loading card";
    // Two seconds lie between 99 and 101 steps. Checking on both sides catches a card that closes
    // early as well as one that stays.
    step(99);
    EXPECT_TRUE(ch->screens().LoadingPanel->activeSelf());
    EXPECT_TRUE(ch->scene().MainMenuRegion);
    step(2);
    EXPECT_FALSE(ch->screens().LoadingPanel->activeSelf());
    EXPECT_FALSE(ch->scene().MainMenuRegion);
    EXPECT_EQ(ch->fuel().CountForFuel, 120);
}

TEST_F(Controller, TheBalanceStopsAtTheLargestAmountInsteadOfTurningNegative) {
    startGame();
    // From 2147483644, adding 5 would give 2147483649, two more than an int32 can hold, so the
    // balance stops at 2147483647. Another coin changes nothing, and spending the full amount ends
    // at exactly 0.
    Prefs::setInt("Cash", 2147483647 - 3);
    ch->coins().UpdateCash(5);
    EXPECT_EQ(Prefs::getInt("Cash", 0), 2147483647);
    ch->coins().UpdateCash(1);
    EXPECT_EQ(Prefs::getInt("Cash", 0), 2147483647);
    ch->coins().UpdateCash(-2147483647);
    EXPECT_EQ(Prefs::getInt("Cash", 0), 0);
}

}  // namespace
