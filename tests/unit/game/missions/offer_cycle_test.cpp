#include "mission_fixture.h"

using namespace engine;

namespace {

using OfferCycle = mission_test::Missions;

// The garage or the fuel-empty screen keeps time running: an offer due then waits, and is tried
// again every 20 s until the screen has gone.
TEST_F(OfferCycle, AnOfferDueBehindABlockingScreenIsRetriedEveryTwentySeconds) {
    auto* garage = panel("VehicleSelectionPanel", true);
    ch->garage().VehicleSelectionPanel = garage;
    step();
    ch->missions().RandomMission();
    EXPECT_FALSE(ch->missions().mission_Assign_panel->activeSelf());
    seconds(19.9f);
    EXPECT_FALSE(ch->missions().mission_Assign_panel->activeSelf());
    garage->setActive(false);
    seconds(0.2f);
    EXPECT_TRUE(ch->missions().mission_Assign_panel->activeSelf());
    // Left alone it closes 7 s later and the next comes 20 s after that.
    seconds(6.9f);
    EXPECT_TRUE(ch->missions().mission_Assign_panel->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(ch->missions().mission_Assign_panel->activeSelf());
    seconds(19.8f);
    EXPECT_FALSE(ch->missions().mission_Assign_panel->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(ch->missions().mission_Assign_panel->activeSelf());
}

TEST_F(OfferCycle, TheChooserKeepsToTheFirstFiveUntilFiveMissionsHaveEnded) {
    step();
    auto draws = [&] {
        int highest = 0;
        for (int i = 0; i < 400; ++i) highest = std::max(highest, ch->missions().PlayerClosestMissionNO());
        return highest;
    };
    StoredKeys::MissionPlayed.write(4);
    EXPECT_EQ(draws(), 4);
    StoredKeys::MissionPlayed.write(5);
    EXPECT_EQ(draws(), 12);
}

TEST_F(OfferCycle, AcceptingStoresTheMissionNumberAndAMissingTemplateDropsTheOffer) {
    auto* t = engine.createTemplate("Mission13");
    accept(12, t);
    EXPECT_EQ(StoredKeys::current_Misson.read(), 13);
    EXPECT_TRUE(ch->missions().mission_continue);
    EXPECT_FALSE(ch->fuel().FuelPanel1->activeSelf());
    EXPECT_FALSE(ch->missions().GarageBtn->activeSelf());
    EXPECT_TRUE(ch->missions().fireBar->activeSelf());
    ch->MissionEnd(true, 1, "Mission Complete");
    seconds(1.1f);
    ch->missions().Continue();
    step();
    ch->missions().Mission_Assign_Fn(3);  // no template at 3 in this scene
    ch->missions().GO();
    EXPECT_FALSE(ch->missions().mission_continue);
    EXPECT_FALSE(ch->missions().mission_Assign_panel->activeSelf());
    EXPECT_TRUE(Log::contains("Mission 3 has no template"));
    EXPECT_EQ(StoredKeys::current_Misson.read(), 13);
}


// A second play arms the first offer again: it replaces the first play's, so one offer comes, at the
// later time, and what is pending reads from one field.
TEST_F(OfferCycle, ArmingAnOfferReplacesThePendingOneAndTheStepReadsFromOneField) {
    using Step = MissionFlow::OfferStep;
    step();
    auto& flow = ch->missions();
    auto offerShown = [&] { return flow.mission_Assign_panel->activeSelf(); };
    flow.scheduleFirstOffer(10);
    seconds(5);
    flow.scheduleFirstOffer(10);
    seconds(5.1f);
    EXPECT_FALSE(offerShown()) << "the first play's offer was replaced";
    EXPECT_EQ(flow.NextOfferStep, Step::Offer);
    seconds(5);
    EXPECT_TRUE(offerShown());
    EXPECT_EQ(flow.NextOfferStep, Step::CloseOffer);
    flow.Abort();
    EXPECT_EQ(flow.NextOfferStep, Step::Offer);
    seconds(24.8f);
    EXPECT_FALSE(offerShown());
    seconds(0.3f);
    EXPECT_TRUE(offerShown());
    accept(0, engine.createTemplate("Mission1"));
    EXPECT_EQ(flow.NextOfferStep, Step::None) << "no offer while a mission runs";
    seconds(60);
    EXPECT_FALSE(offerShown());
}

}  // namespace
