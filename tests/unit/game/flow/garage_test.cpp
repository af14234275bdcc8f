/*
 * Checks the garage at two levels: first the plain rules for locks, figures and texts, then the
 * garage screen in a full gameplay scene. The scene tests put coins or watched videos into Prefs,
 * open the garage from the menu or from the road, browse with Next and Previous, and compare
 * labels and panels with what the rules give. Selecting stores the truck and its wings in Prefs,
 * from where the play routine and the menu's showcase pick them up. Coming from the road, the
 * garage only interrupts the drive, so the truck, its engine sound and its tank must survive the
 * visit.
 */
#include <gtest/gtest.h>

#include "game/flow/Tutorial.h"
#include "game/flow/canvas_handler.h"
#include "game/flow/garage_rules.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/WingsData.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/settings_store.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

TEST(GarageRules, LockAtTheBoundaries) {
    struct Case {
        int truck, cash, videos;
        bool locked;
    };
    // Coins or videos open a truck, either one alone: truck 2 at 400 coins or 20 videos, truck 4
    // at 800 or 40, and truck 0 with neither. Rows such as 399 with 19 are one short on both
    // counts, and others sit right on a threshold, so a comparison that is off by one shows up.
    const Case cases[] = {
        {0, 0, 0, false},   {1, 10, 0, true},    {1, 199, 9, true}, {1, 200, 0, false}, {1, 10, 10, false},
        {2, 399, 19, true}, {2, 400, 0, false},  {3, 400, 0, true}, {3, 10, 25, true},  {2, 10, 25, false},
        {4, 799, 39, true}, {4, 800, 39, false}, {4, 0, 40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(garage::locked(c.truck, c.cash, c.videos), c.locked)
            << "truck " << c.truck << ", " << c.cash << " coins, " << c.videos << " videos";
}

TEST(GarageRules, FiguresAndTextsOfATruck) {
    EXPECT_EQ(garage::speed(4).value, 120);
    // Each bar is the figure over a fixed top for its stat: 275 for speed, 135 for engine and 67
    // for steering.
    EXPECT_FLOAT_EQ(garage::speed(4).fill, 120 / 275.0f);
    EXPECT_EQ(garage::engine(4).value, 63);
    EXPECT_FLOAT_EQ(garage::engine(4).fill, 63 / 135.0f);
    EXPECT_EQ(garage::steering(4).value, 34);
    EXPECT_FLOAT_EQ(garage::steering(4).fill, 34 / 67.0f);
    EXPECT_EQ(garage::priceText(2), "Collect 400coins to unlock or buy");
    EXPECT_EQ(garage::videosText(2), "Watch 20 videos to unlock this truck");
    EXPECT_EQ(garage::videosWatchedText(3, 2), "3/20");
    // The garage holds trucks 0 to 4, so 12 tries the rule itself: ten videos per step of the
    // truck number, 12 times 10.
    EXPECT_EQ(garage::videosText(12), "Watch 120 videos to unlock this truck");
}

struct GarageScene : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    std::string price() const { return ch()->garage().PriceTxt->text(); }
    void openFromMenu() {
        ch()->garage().MainMenuToGarage();
        frames(1);
    }
};

TEST_F(GarageScene, AFreshInstallShowsTruckZeroFreeAndTruckOneLocked) {
    openFromMenu();
    EXPECT_TRUE(shown(ch()->garage().VehicleSelectionPanel));
    EXPECT_TRUE(shown(ch()->garage().GarageObj));
    EXPECT_FALSE(shown(ch()->scene().MainMenuPanel));
    EXPECT_FALSE(shown(ch()->scene().MainCamera));
    EXPECT_TRUE(shown(ch()->garage().DummyCars[0]));
    EXPECT_FALSE(shown(ch()->garage().LockObj));
    EXPECT_TRUE(shown(ch()->garage().SelectPlayerBtn));
    EXPECT_TRUE(shown(ch()->garage().PlayBtnGarage));
    EXPECT_EQ(price(), "hit select button");
    // Trucks count from 0 in code and from 1 on screen, so index 0 reads as 1.
    EXPECT_EQ(ch()->garage().CarNoText->text(), "1");

    ch()->garage().Next();
    EXPECT_EQ(ch()->garage().PlayerToSelect, 1);
    EXPECT_FALSE(shown(ch()->garage().DummyCars[0]));
    EXPECT_TRUE(shown(ch()->garage().DummyCars[1]));
    EXPECT_TRUE(shown(ch()->garage().LockObj));
    EXPECT_TRUE(shown(ch()->garage().LockImg));
    EXPECT_TRUE(shown(ch()->garage().VideoAdBtn));
    EXPECT_FALSE(shown(ch()->garage().SelectPlayerBtn));
    EXPECT_FALSE(shown(ch()->garage().PlayBtnGarage));
    EXPECT_EQ(price(), "Collect 200coins to unlock or buy");
    EXPECT_TRUE(ch()->garage().PriceTxt->playing()) << "the message pops in";
    EXPECT_EQ(ch()->garage().PriceVideosText->text(), "Watch 10 videos to unlock this truck");
    EXPECT_EQ(ch()->garage().TotalVodesWatched->text(), "0/10");
    EXPECT_FLOAT_EQ(ch()->garage().VideosFillImg->fillAmount(), 0);
    EXPECT_EQ(ch()->garage().SpeedStat->text(), "75");
    EXPECT_EQ(ch()->garage().EngineStat->text(), "42");
    EXPECT_EQ(ch()->garage().SteerStat->text(), "16");
    EXPECT_FLOAT_EQ(ch()->garage().SpeedStatImg->fillAmount(), 75 / 275.0f);
}

TEST_F(GarageScene, BrowsingWrapsAroundBothWays) {
    openFromMenu();
    const int last = static_cast<int>(ch()->garage().DummyCars.size()) - 1;
    // Pins the number of trucks, since the "5" and the speed of 120 expected below belong to truck
    // 4.
    ASSERT_EQ(last, 4);
    ch()->garage().Previous();
    EXPECT_EQ(ch()->garage().PlayerToSelect, last);
    EXPECT_TRUE(shown(ch()->garage().DummyCars[last]));
    EXPECT_EQ(ch()->garage().CarNoText->text(), "5");
    EXPECT_EQ(ch()->garage().SpeedStat->text(), "120");
    ch()->garage().Next();
    EXPECT_EQ(ch()->garage().PlayerToSelect, 0);
    EXPECT_FALSE(shown(ch()->garage().DummyCars[last]));
    ch()->garage().GarageToMainMenu();
    EXPECT_TRUE(shown(ch()->scene().MainMenuPanel));
    EXPECT_TRUE(shown(ch()->scene().MainCamera));
    EXPECT_FALSE(shown(ch()->garage().VehicleSelectionPanel));
    EXPECT_FALSE(shown(ch()->garage().GarageObj));
}

TEST_F(GarageScene, VideosCountForEveryTruckAndUnlockWhileShown) {
    // One count serves all trucks: 25 covers truck 2, which needs 20, and is five short for truck
    // 3, which needs 30.
    Prefs::setInt("TotalWatchedVideos", 25);
    openFromMenu();
    for (int i = 0; i < 3; ++i) ch()->garage().Next();
    EXPECT_TRUE(shown(ch()->garage().LockObj)) << "truck 3 needs 30";
    EXPECT_EQ(ch()->garage().TotalVodesWatched->text(), "25/30");
    EXPECT_NEAR(ch()->garage().VideosFillImg->fillAmount(), 25 / 30.0f, 1e-5);
    ch()->garage().Previous();
    EXPECT_FALSE(shown(ch()->garage().LockObj)) << "truck 2 needs 20";

    ch()->garage().Next();
    ch()->garage().WatchVideoAdForFreeCar();
    EXPECT_EQ(Prefs::getInt("AdForCar", -1), 1);
    EXPECT_EQ(Prefs::getInt("AdForFuel", -1), 0);
    // The rewards are given directly, without playing the ads. 25 and 4 make 29, still one short;
    // the fifth makes 30, and the lock must open with no browsing in between.
    for (int i = 0; i < 4; ++i) ch()->garage().RewardForCar();
    EXPECT_TRUE(shown(ch()->garage().LockObj));
    ch()->garage().RewardForCar();
    EXPECT_EQ(Prefs::getInt("TotalWatchedVideos", -1), 30);
    EXPECT_FALSE(shown(ch()->garage().LockObj)) << "the thirtieth video unlocks truck 3 at once";
    EXPECT_TRUE(shown(ch()->garage().SelectPlayerBtn));
}

TEST_F(GarageScene, ASelectedTruckAndItsWingSetArePlayed) {
    // Exactly the price of truck 2, which one coin less would leave locked.
    Prefs::setInt("Cash", 400);
    Prefs::setInt("AudioVolume", 0);
    ch()->options().Sound();
    openFromMenu();
    ch()->garage().Next();
    ch()->garage().Next();
    ch()->garage().WingsNext();
    ch()->garage().WingsNext();
    EXPECT_EQ(ch()->truck().WingNoText->text(), "3/6");
    EXPECT_EQ(ch()->truck().WingNameText->text(), "Swept");
    // The truck number is part of the key, so each truck keeps its own wing set. The stored value
    // counts from 0 and the label from 1: 2 is stored where 3/6 is shown.
    EXPECT_EQ(Prefs::getInt("2CarWings", -1), 2);
    ch()->garage().SelectPlayer();
    EXPECT_EQ(Prefs::getInt("PlayerNo", -1), 2);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << "selecting turns the sound up whatever the setting";
    auto* label = ch()->garage().PriceTxt->gameObject().getComponent<UiText>();
    EXPECT_EQ(label->text(), "Player selected.Hit play button");

    ch()->screens().CloseGarage();  // the garage's play button before the first play
    // The play routine makes the truck during this wait, so Player is read only after it.
    seconds(2.2);
    ASSERT_TRUE(ch()->scene().Player);
    EXPECT_EQ(ch()->truck().PlayerNo, 2);
    EXPECT_EQ(ch()->scene().Player->name(), ch()->truck().Player_to_creat[2]->name());
    ch()->truck().Fly();
    seconds(1);
    ControlsSwitcher* cs = ch()->scene().CS.get();
    ASSERT_EQ(cs->Wings.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cs->Wings[i]->activeSelf(), i == 2) << "wing set " << i;
}

TEST_F(GarageScene, FromDrivingTheEngineSoundIsNotedAndBroughtBack) {
    Prefs::setInt("Tutorial", 1);  // a first play's tutorial keeps the garage shut
    ch()->screens().Play();
    seconds(2.2);
    GameObject* truck = ch()->scene().Player.get();
    ASSERT_TRUE(truck);
    ch()->truck().Fly();
    frames(1);
    ASSERT_TRUE(ch()->scene().CS->IsFly);
    ch()->garage().OnClickGaragetwo();
    EXPECT_TRUE(shown(ch()->garage().VehicleSelectionPanel));
    EXPECT_FALSE(shown(ch()->scene().GamePlay));
    // The garage silences the engine and notes in these two flags which sound was on: flying gives
    // aero 1 and bike 0. Closing it turns that sound on again and sets both flags back to 0.
    EXPECT_EQ(Prefs::getInt("aero", -1), 1);
    EXPECT_EQ(Prefs::getInt("bike", -1), 0);
    auto* aero = truck->getComponentInChildren<AeroplaneAudio>(true);
    ASSERT_TRUE(aero);
    EXPECT_FALSE(aero->enabled());
    ch()->screens().CloseGarage();
    EXPECT_TRUE(aero->enabled());
    EXPECT_EQ(Prefs::getInt("aero", -1), 0);
    EXPECT_EQ(Prefs::getInt("bike", -1), 0);
    EXPECT_TRUE(shown(ch()->scene().GamePlay));
    EXPECT_EQ(ch()->scene().Player.get(), truck) << "back to driving with the same truck";
}

TEST_F(GarageScene, BackFromTheRoadDrivesOnWithTheSameTruckAndTank) {
    Prefs::setInt("Tutorial", 1);  // a first play's tutorial keeps the garage shut
    ch()->screens().Play();
    seconds(2.2);
    GameObject* truck = ch()->scene().Player.get();
    ASSERT_TRUE(truck);
    auto* body = truck->getComponent<Rigidbody>();
    // Both ways run in one scene with the same truck, so the second pass also checks that the
    // first left the garage ready to open again.
    for (const char* way : {"button", "back key"}) {
        SCOPED_TRACE(way);
        seconds(3);
        const int tank = ch()->fuel().CountForFuel;
        ch()->garage().OnClickGaragetwo();
        frames(1);
        ASSERT_TRUE(shown(ch()->garage().VehicleSelectionPanel));
        ASSERT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
        // Comparing the char pointers themselves would compare addresses, hence the std::string.
        if (std::string(way) == "button") {
            clickObject(*game->find("Canvas/VehicleSelectionPanel/BackButton"));
        } else {
            Input::injectKeyDown(Key::Escape);
        }
        frames(2);
        EXPECT_FALSE(shown(ch()->garage().VehicleSelectionPanel));
        EXPECT_FALSE(shown(ch()->scene().MainMenuPanel));
        EXPECT_TRUE(shown(ch()->scene().GamePlay));
        EXPECT_NE(body->constraints(), RigidbodyConstraints::FreezeAll) << "the truck drives on";
        EXPECT_EQ(ch()->scene().Player.get(), truck);
        // Longer than the 2.2 s allowed for a play routine above, so one started by mistake would
        // have replaced Player by now.
        seconds(2.5);
        EXPECT_EQ(ch()->scene().Player.get(), truck) << "no new truck from a play routine";
        EXPECT_LT(ch()->fuel().CountForFuel, tank) << "burning on";
        // About 2.5 s have passed, which is two or three ticks. With 100 in the tank, 97 to 99
        // pass both checks, while a refilled tank would read higher and fail the first.
        EXPECT_GE(ch()->fuel().CountForFuel, tank - 3) << "the tank as it was";
    }
}

TEST_F(GarageScene, TheTutorialKeepsTheGarageShut) {
    ASSERT_TRUE(ch()->scene()._tutorial);
    GameObject& tutorial = ch()->scene()._tutorial->gameObject();
    tutorial.setActive(true);
    ch()->garage().OnClickGarage();
    EXPECT_FALSE(shown(ch()->garage().VehicleSelectionPanel));
    EXPECT_TRUE(shown(ch()->scene().MainCamera));
    // The same call now opens the garage, which shows that the active tutorial held it shut and
    // not a dead handler.
    tutorial.setActive(false);
    ch()->garage().OnClickGarage();
    EXPECT_TRUE(shown(ch()->garage().VehicleSelectionPanel));
}

}  // namespace

namespace {

TEST_F(GarageScene, TheMenuShowsTheSelectedTruck) {
    GameObject* models = game->find("Showcase/Models");
    ASSERT_TRUE(models);
    // A model under a hidden parent counts as not shown, so hiding the whole showcase gives "none"
    // whatever the models' own state.
    auto shownModel = [&] {
        for (auto& child : models->children())
            if (child->activeInHierarchy()) return child->name();
        return std::string("none");
    };
    EXPECT_EQ(shownModel(), "Truck0");
    Prefs::setInt("Cash", 400);
    openFromMenu();
    EXPECT_EQ(shownModel(), "none") << "the garage hides the menu and its showcase";
    ch()->garage().Next();
    ch()->garage().Next();
    ch()->garage().WingsNext();  // truck 2 flies with the Delta; truck 0 keeps the Glider
    ch()->garage().SelectPlayer();
    ch()->garage().GarageToMainMenu();
    // The frame gives the showcase room to change its model once the menu is back.
    frames(1);
    EXPECT_EQ(shownModel(), "Truck2");
    GameObject* wings = game->find("Showcase/Models/Truck2/Wings");
    ASSERT_TRUE(wings);
    for (auto& set : wings->children())
        EXPECT_EQ(set->activeInHierarchy(), set->name() == "Delta") << "the menu shows the wing set " << set->name();
}

}  // namespace
