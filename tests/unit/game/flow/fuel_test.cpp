/*
 * Runs the fuel clock in a full gameplay scene and checks when it burns, stands still and refills.
 * A test starts driving with play(), lets time pass in ticks and calls the fuel, garage and screen
 * handlers directly. It then reads the count, the gauges and the panels from the one
 * canvas_handler instance. Where the garage is needed, the tutorial value in Prefs has to be set
 * before play().
 */
#include <gtest/gtest.h>

#include "game/cameras/RCC_Camera.h"
#include "game/flow/canvas_handler.h"
#include "platform/core/settings_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct FuelScene : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    float gauge() const { return ch()->fuel().fill_Image->fillAmount(); }
    float extra() const { return ch()->fuel().extraFuelFillImg->fillAmount(); }
    bool truckFrozen() const {
        return ch()->scene().Player->getComponent<Rigidbody>()->constraints() == RigidbodyConstraints::FreezeAll;
    }
    bool chaseCameraOn() const { return ch()->scene().MainCamera->getComponent<RCC_Camera>()->enabled(); }
    // The extra frame after the 2 s gives StartFuel room to run before a test begins to count, so
    // that ticks(5) takes 120 to 115.
    void play() {
        ch()->screens().Play();
        seconds(2.0);  // StartFuel runs at the end of the play routine
        frames(1);
    }
    // Whole ticks of the fuel clock: it runs at one a second from StartFuel on.
    void ticks(int n) { seconds(n); }
};

TEST_F(FuelScene, ATankLasts120TicksThenTheFuelEndScreenRefillsIt) {
    play();
    ASSERT_EQ(ch()->fuel().CountForFuel, 120);
    ticks(120);
    EXPECT_EQ(ch()->fuel().CountForFuel, 0);
    // 120 times 0.0084 is 1.008, a little more than a full gauge, so the last tick has to stop at
    // zero and not at -0.008.
    EXPECT_NEAR(gauge(), 0, 1e-4) << "120 ticks of 0.0084 empty the gauge";
    EXPECT_FALSE(truckFrozen());
    ticks(1);
    EXPECT_TRUE(truckFrozen()) << "the 121st tick stops the truck";
    EXPECT_FALSE(chaseCameraOn());
    EXPECT_FALSE(shown(ch()->fuel().fuelEndPanel));
    seconds(1.05);
    EXPECT_TRUE(shown(ch()->fuel().fuelEndPanel)) << "a second after the tank ran dry";
    EXPECT_FALSE(shown(ch()->scene().GamePlay));
    EXPECT_FALSE(shown(ch()->fuel().FuelFillButton));
    EXPECT_TRUE(ch()->fuel().Fill_fuel_start);
    // With the 0.05 s left over from the wait above, the refill is about 4.55 s old here and 5.15
    // s old after the next wait, one on each side of its 5 s.
    seconds(4.5);
    EXPECT_FALSE(shown(ch()->fuel().FuelFillButton)) << "the refill takes 5 s";
    EXPECT_NEAR(ch()->fuel().fill_img_on_panel->fillAmount(), gauge(), 1e-6);
    seconds(0.6);
    EXPECT_TRUE(shown(ch()->fuel().FuelFillButton));
    EXPECT_FALSE(ch()->fuel().Fill_fuel_start);
    EXPECT_FLOAT_EQ(gauge(), 1);

    const int before = ch()->fuel().CountForFuel;
    seconds(3);
    EXPECT_EQ(ch()->fuel().CountForFuel, before) << "the fuel-end screen burns nothing";
    ch()->fuel().OnClickFuelFill();
    EXPECT_TRUE(shown(ch()->scene().GamePlay));
    EXPECT_FALSE(shown(ch()->fuel().fuelEndPanel));
    EXPECT_FALSE(truckFrozen());
    EXPECT_TRUE(chaseCameraOn());
    EXPECT_EQ(ch()->fuel().CountForFuel, 120);
    ticks(2);
    EXPECT_EQ(ch()->fuel().CountForFuel, 118);
}

TEST_F(FuelScene, TheGarageBurnsNoFuel) {
    Prefs::setInt("Tutorial", 1);  // a first play's tutorial keeps the garage shut
    play();
    ticks(5);
    EXPECT_EQ(ch()->fuel().CountForFuel, 115);
    ch()->garage().OnClickGaragetwo();
    ticks(10);
    EXPECT_EQ(ch()->fuel().CountForFuel, 115);
    ch()->screens().CloseGarage();
    // Going from 115 to 114 shows that the clock carries on from where it stood, without making up
    // for the ten seconds in the garage.
    ticks(1);
    EXPECT_EQ(ch()->fuel().CountForFuel, 114);
}

TEST_F(FuelScene, AVideoGivesAnExtraTankUsedFirstWithDoubleCoins) {
    play();
    ticks(30);
    ch()->fuel().WatchVideoAdForFreeFuel();
    // The two flags record which reward the video is for. The fallback of -1 tells a stored 0 from
    // a key that was not written.
    EXPECT_EQ(Prefs::getInt("AdForFuel", -1), 1);
    EXPECT_EQ(Prefs::getInt("AdForCar", -1), 0);
    // The house ad plays to the end over the paused game; closing it brings the reward.
    seconds(15.2);
    ASSERT_TRUE(game->find("HouseAds/Card/Close"));
    clickObject(*game->find("HouseAds/Card/Close"));
    frames(2);
    ch()->screens().Pause_Resume();
    EXPECT_TRUE(ch()->fuel().ExtraFueling);
    EXPECT_TRUE(ch()->extraFuelRunning()) << "coins pay 50 while it lasts";
    EXPECT_FLOAT_EQ(gauge(), 1);
    EXPECT_FLOAT_EQ(extra(), 1);
    EXPECT_FALSE(shown(ch()->fuel().VideoIconFor2xFuel));
    EXPECT_EQ(Prefs::getInt("TotalWatchedVideos", -1), 1);

    // Cleared by hand so that a refused call shows: had it gone through, the flag would be 1
    // again.
    Prefs::setInt("AdForFuel", 0);
    ch()->fuel().WatchVideoAdForFreeFuel();
    EXPECT_EQ(Prefs::getInt("AdForFuel", -1), 0) << "one extra tank at a time";

    ticks(120);
    EXPECT_FLOAT_EQ(gauge(), 1) << "the main tank waits while the extra one burns";
    EXPECT_NEAR(extra(), 0, 1e-4);
    ticks(1);
    EXPECT_FALSE(ch()->fuel().ExtraFueling);
    EXPECT_FLOAT_EQ(extra(), 0);
    EXPECT_TRUE(shown(ch()->fuel().VideoIconFor2xFuel));
    // The 30 ticks before the video had left 90, so 120 here means a full main tank takes over.
    EXPECT_EQ(ch()->fuel().CountForFuel, 120);
    ticks(1);
    EXPECT_LT(gauge(), 1);
}

TEST_F(FuelScene, ARewardDuringTheRefillCompletesIt) {
    play();
    ch()->fuel().CountForFuel = 0;
    ticks(1);
    seconds(1.05);
    ASSERT_TRUE(ch()->fuel().Fill_fuel_start);
    ch()->fuel().RewardedFuel();
    frames(1);
    EXPECT_TRUE(shown(ch()->fuel().FuelFillButton));
    EXPECT_FALSE(ch()->fuel().Fill_fuel_start);
}

// A mission accepted in the second between the last tick and the fuel-end screen: the screen is
// filled during the mission and the mission's end restores the ticks the fill button already started.
TEST_F(FuelScene, TheTankBurnsOneTickASecondAfterAMissionAcceptedAsItRanDry) {
    play();
    ch()->fuel().CountForFuel = 0;
    ticks(1);
    ASSERT_TRUE(truckFrozen());
    ch()->fuel().StopFuel();  // GO
    seconds(1.05);
    ASSERT_TRUE(shown(ch()->fuel().fuelEndPanel));
    seconds(5.2);
    ch()->fuel().OnClickFuelFill();
    ch()->fuel().RestoreFueling();  // Continue
    // Both calls above start the clock, yet one clock alone may run: 120 less 4 is 116, while two
    // would leave 112. The second round swaps the calls, and there two clocks would leave 114
    // instead of 117.
    ticks(4);
    EXPECT_EQ(ch()->fuel().CountForFuel, 116);
    ch()->fuel().RestoreFueling();
    ch()->fuel().OnClickFuelFill();
    ticks(3);
    EXPECT_EQ(ch()->fuel().CountForFuel, 117);
}

TEST_F(FuelScene, AMissionKeepsTheTankAsItWas) {
    play();
    ticks(90);
    ASSERT_EQ(ch()->fuel().CountForFuel, 30);
    ch()->fuel().StopFuel();
    EXPECT_FALSE(shown(ch()->fuel().FuelPanel1));
    EXPECT_FALSE(shown(ch()->fuel().FuelPanel2));
    // Longer than the 30 ticks left, so a clock still running would have emptied the tank.
    ticks(40);
    EXPECT_EQ(ch()->fuel().CountForFuel, 30);
    ch()->fuel().RestoreFueling();
    EXPECT_TRUE(shown(ch()->fuel().FuelPanel1));
    ticks(1);
    EXPECT_EQ(ch()->fuel().CountForFuel, 29);
}

}  // namespace
