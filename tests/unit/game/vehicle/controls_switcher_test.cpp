/*
 * Drives a bare truck through the switch between car and aeroplane, the wing sets and their
 * shadow, the booster and the coins. Each test calls build() first, then sets speed, IsFly and
 * OnGround by hand and steps frames, 50 to the second. The wing choice is kept in stored settings
 * under the truck's number, which the switcher and the garage preview both use.
 */
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightModel.h"
#include "game/vehicle/WingsData.h"
#include "game_fixture.h"
#include "platform/ui/graphics.h"

using namespace engine;

namespace {

// A bare truck: body, switcher, flight model, shadows and six wing sets; no car components.
struct Truck : game_test::Game {
    GameObject* truck = nullptr;
    Rigidbody* rb = nullptr;
    ControlsSwitcher* cs = nullptr;
    FlightModel* model = nullptr;
    GameObject *shadow = nullptr, *shadowWings = nullptr, *wingColliders = nullptr;

    // PlayerNo is stored before the switcher exists, because the switcher takes its CarNo from
    // there: build(11) gives CarNo 11. Anything else a test wants found at the start has to be
    // stored before this call too.
    void build(int carNo = 0) {
        Prefs::setInt("PlayerNo", carNo);
        truck = object("Truck");
        rb = floatingBody(truck);
        model = truck->addComponent<FlightModel>();
        // Off at first, so that finding it enabled later shows the switcher did it.
        model->setEnabled(false);
        cs = truck->addComponent<ControlsSwitcher>();
        cs->carRigidbodySettings = RigidbodySettings{1, 0, 0};
        cs->aeroplaneRigidbodySettings = RigidbodySettings{1, 0, 0};
        shadow = object("Shadow", truck);
        shadowWings = object("ShadowWings", truck);
        wingColliders = object("WingsColliders", truck);
        cs->Shadow = shadow;
        cs->ShadowWings = shadowWings;
        cs->WingsColliders = wingColliders;
        for (int i = 0; i < 6; ++i) cs->Wings.emplace_back(object("Wing" + std::to_string(i), truck));
        step();
    }
    void setSpeed(float v) { rb->setVelocity({0, 0, v}); }
};

TEST_F(Truck, TakesOffOnlyAboveSpeedTenWithTheWingsOut) {
    build();
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Car);
    // Set directly and not through Fly(), which leaves the speed as the one thing that decides.
    cs->IsFly = true;
    cs->OnGround = true;
    setSpeed(10);
    step(3);
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Car) << "exactly 10 keeps the car model";
    setSpeed(10.05f);
    step();
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Aeroplane);
    EXPECT_TRUE(Log::contains("Car Changing To Aeroplane!"));
    EXPECT_TRUE(model->enabled());
}

TEST_F(Truck, ASlowTruckInTheAirKeepsFlyingUntilItTouchesSomething) {
    build();
    cs->IsFly = true;
    setSpeed(20);
    step();
    ASSERT_TRUE(cs->AlreadySwitchedToPlane);
    cs->OnGround = false;
    // 5 is below the take-off speed, so being off the ground is what keeps the aeroplane model on.
    setSpeed(5);
    step(3);
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Aeroplane);
    cs->OnGround = true;
    step();
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Car);
}

TEST_F(Truck, ClosingTheWingsInTheAirLandsTheModelOnTheNextFrame) {
    build();
    cs->IsFly = true;
    setSpeed(30);
    step();
    ASSERT_EQ(cs->currentControl, ControlsSwitcher::Control::Aeroplane);
    cs->OnGround = false;
    // Fly() toggles, so it clears IsFly here. At speed 30 and off the ground, nothing but the
    // closed wings can bring the car model back.
    cs->Fly();  // wings in
    EXPECT_FALSE(cs->IsFly);
    step();
    EXPECT_EQ(cs->currentControl, ControlsSwitcher::Control::Car);
    EXPECT_FALSE(model->enabled());
}

TEST_F(Truck, TogglingFlyTwiceWithinASecondLeavesThePlainShadow) {
    build();
    cs->Fly();
    // 20 steps are 0.4 s, so the second toggle comes before the first one's shadow change is due
    // and has to cancel it.
    step(20);
    cs->Fly();
    step(100);  // well past the 1 s of the cancelled call
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_FALSE(shadowWings->activeSelf());
    EXPECT_FALSE(wingColliders->activeSelf());
    cs->Fly();
    // 49 steps are 0.98 s, just short of the delay; the two after them make 1.02 s.
    step(49);
    EXPECT_FALSE(shadowWings->activeSelf());
    step(2);  // 1 s after opening
    EXPECT_TRUE(shadowWings->activeSelf());
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_TRUE(wingColliders->activeSelf());
}

TEST_F(Truck, ChangingWingSetsTwiceInTheAirWaitsForTheNewestSetBeforeTheShadow) {
    build();
    cs->Fly();
    step(60);
    ASSERT_TRUE(shadowWings->activeSelf());
    cs->ChangeWings();
    step(30);
    cs->ChangeWings();
    // Now 70 steps after the first change but 40 after the second. The 11 steps below bring the
    // second to 51, or 1.02 s, and only then does the wing shadow return.
    step(40);  // past the first change's second, not the newest one's
    EXPECT_FALSE(shadowWings->activeSelf());
    EXPECT_TRUE(shadow->activeSelf());
    step(11);
    EXPECT_TRUE(shadowWings->activeSelf());
}

TEST_F(Truck, BoosterPowerStepsStopAtTheirLimits) {
    build();
    struct Case {
        const char* what;
        float power;
        bool up;
        float expected;
        bool boosting;
    };
    // Up adds 0.5 if the power is below 50 beforehand, so 49.8 may end at 50.3. Down takes 0.05
    // but stops at 40: 40.02 would become 39.97 and is held at 40, while a power already below 40
    // is left alone.
    for (Case c : {Case{"up from 49.8 passes 50", 49.8f, true, 50.3f, true},
                   Case{"up at 50 adds nothing", 50.0f, true, 50.0f, false},
                   Case{"down from 45", 45.0f, false, 44.95f, false},
                   Case{"down stops at the truck's own power", 40.02f, false, 40.0f, false},
                   Case{"down below its own power stays", 30.0f, false, 30.0f, false},
                   Case{"down at 25.1 stays", 25.1f, false, 25.1f, false}}) {
        SCOPED_TRACE(c.what);
        model->maxPower = c.power;
        // Cleared for each case, so a true value can only come from the call under test.
        cs->UseExtrnalBoost = false;
        if (c.up)
            cs->SpeedBoosterUp();
        else
            cs->SpeedBoosterDown();
        EXPECT_NEAR(model->maxPower, c.expected, 1e-4f);
        EXPECT_EQ(cs->UseExtrnalBoost, c.boosting);
    }
}

TEST_F(Truck, EachTruckNumberHasItsOwnWingKey) {
    EXPECT_EQ(StoredKeys::Wings(3).name(), "3CarWings");
    EXPECT_EQ(StoredKeys::Wings(12).name(), "12CarWings");
    // A choice for truck 1, stored before truck 11 is built: a key that mixed up the two numbers
    // would show set 2 instead of set 0.
    Prefs::setInt("1CarWings", 2);
    build(11);
    EXPECT_EQ(cs->CarNo, 11);
    EXPECT_TRUE(cs->Wings[0]->activeSelf()) << "truck 11 does not see truck 1's choice";
    cs->CarNo = 1;
    // Shows the set stored for the current CarNo, here 2, and hides the other five.
    cs->ChangeWings();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cs->Wings[i]->activeSelf(), i == 2) << i;
}

TEST_F(Truck, APreviewCyclesItsWingsAndStoresEachChoice) {
    build();
    auto* preview = object("Preview");
    std::vector<GameObject*> sets;
    for (int i = 0; i < 6; ++i) sets.push_back(object("Set" + std::to_string(i), preview));
    // Kept inactive while its number, sets and stored choice are filled in; activating it below
    // makes it take up the stored set.
    preview->setActive(false);
    auto* data = preview->addComponent<WingsData>();
    data->CurrentCarNo = 4;
    for (auto* s : sets) data->Wings.emplace_back(s);
    Prefs::setInt("4CarWings", 5);
    preview->setActive(true);
    EXPECT_EQ(data->CurrentWingNo, 5);
    // Wraps from the last set, 5, to 0; the step back further down wraps the other way.
    data->ActiveNextWing();
    EXPECT_EQ(data->CurrentWingNo, 0);
    EXPECT_EQ(Prefs::getInt("4CarWings", -1), 0);
    EXPECT_TRUE(sets[0]->activeSelf());
    EXPECT_FALSE(sets[5]->activeSelf());
    data->ActivePreviousWing();
    EXPECT_EQ(Prefs::getInt("4CarWings", -1), 5);
    EXPECT_EQ(Prefs::getInt("0CarWings", -1), -1) << "another truck's key is untouched";
}

TEST_F(Truck, CoinsPayTwentyFiveOrFiftyWithExtraFuelAndStayInTheScene) {
    build();
    auto* ui = object("Canvas");
    auto* ch = ui->addComponent<canvas_handler>();
    step();
    auto* coin = object("Coin");
    coin->setTag("Coin");
    coin->transform().setPosition({0, 0, 0});
    auto* trigger = coin->addComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    step(2);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(Prefs::getInt("Cash", 0), 35);
    coin->setActive(true);
    ch->fuel().ExtraFueling = true;
    coin->transform().setPosition({0, 0, 50});
    // A step with the coin 50 m away ends the contact, so that bringing it back counts as a new
    // touch.
    step();
    coin->transform().setPosition({0, 0, 0});
    step(2);
    // The second coin adds 50 to the 35 already there.
    EXPECT_EQ(Prefs::getInt("Cash", 0), 85);
    // A collected coin is only switched off, which is why the same object could be used twice
    // here.
    EXPECT_FALSE(coin->destroyRequested());
}

}  // namespace
