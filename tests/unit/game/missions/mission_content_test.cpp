/*
 * Checks the 13 mission templates inside the gameplay scene, first as data and then by playing
 * them. The first test splits the templates into rescue missions, which have a MissionHandler, and
 * fire missions, and compares the tagged fires of the latter with the release lists and the fire
 * goal. The second accepts each fire mission through the controller, feeds hits to a collision
 * component, then looks at the fallen pieces and the end window. Both reach the controller through
 * canvas_handler::instance, and both resolve release paths from the mission's root object.
 */
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "game/missions/ActivateTrigger.h"
#include "game/missions/FallingObjects.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/collision.h"
#include "game/missions/mission_rules.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// No interstitial fills: the ones a mission's end asks for would pause the next mission.
struct Content : game_test::GameplayScene {
    Content() {
        options.adNoFill = {engine::AdFormat::Banner, engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
                            engine::AdFormat::RewardedInterstitial};
    }
};

// Slots count from 0. A tagged fire without a BoxCollider is reported but still counted, so the
// caller's totals stay meaningful.
int fireCount(const GameObject& mission, int slot) {
    int n = 0;
    for (auto& c : mission.children())
        if (c->compareTag(missions::fireTag(slot))) {
            ++n;
            EXPECT_TRUE(c->getComponent<BoxCollider>()) << c->path();
        }
    return n;
}

// Every fire a mission needs burns in its structure, and every piece its fires let fall is there,
// held by a kinematic body until then.
TEST_F(Content, EveryMissionCanBeWonAndItsFiresReleaseRealPieces) {
    canvas_handler* ch = canvas_handler::instance.get();
    ASSERT_TRUE(ch);
    ASSERT_EQ(ch->missions().mission_Templates.size(), 13u);
    ASSERT_EQ(ch->missions().Mission_description_string.size(), 13u);
    auto* truck = ch->truck().Player_to_creat[0].get();
    size_t seats = truck->getComponent<ControlsSwitcher>()->PassangerSitting.size();
    // missionIndexLimit offers just indices 0 to 4 until five missions have ended, so both kinds
    // must occur there for a new player to meet them.
    bool fireAmongFirstFive = false, rescueAmongFirstFive = false;
    for (int index = 0; index < 13; ++index) {
        int number = index + 1;
        SCOPED_TRACE(number);
        GameObject* mission = ch->missions().mission_Templates[index].get();
        ASSERT_TRUE(mission);
        EXPECT_FALSE(ch->missions().Mission_description_string[index].empty());
        // A MissionHandler is what marks a rescue mission; the loop then continues, because such a
        // mission has no fire goal or releases to compare.
        if (auto* rescue = mission->getComponent<MissionHandler>()) {
            rescueAmongFirstFive |= index < 5;
            ASSERT_TRUE(rescue->Passenger && rescue->PickPoint && rescue->DropPoint && rescue->DisplayCam);
            // The cast makes a negative MissionNo a huge number, so it fails this upper bound as
            // well.
            EXPECT_LT(static_cast<size_t>(rescue->MissionNo), seats);
            for (ActivateTrigger* z : {rescue->PickPoint.get(), rescue->DropPoint.get()}) {
                EXPECT_TRUE(z->PickPos && z->DropPos);
                EXPECT_TRUE(z->gameObject().getComponent<BoxCollider>()->isTrigger());
            }
            EXPECT_TRUE(rescue->PickPoint->PickPoint);
            EXPECT_TRUE(rescue->DropPoint->EndPoint);
            continue;
        }
        fireAmongFirstFive |= index < 5;
        // The rule functions count missions from 1 while templates and slots count from 0: index 0
        // here is mission 1.
        auto goal = missions::fireGoal(number);
        ASSERT_TRUE(goal);
        int fires = 0;
        for (int slot = 0; slot < missions::kFireSlots; ++slot) {
            int n = fireCount(*mission, slot);
            // With at most one fire in a slot, the sum compared with firesRequired below is also
            // the number of slots in use.
            EXPECT_LE(n, 1);
            fires += n;
            auto paths = missions::releaseFor(number, slot).parts;
            // Pieces listed for a slot without a fire would wait for a fire that nobody can put
            // out, so the list has to be empty.
            if (n == 0) {
                EXPECT_TRUE(paths.empty()) << "fire " << slot + 1 << " is missing";
                continue;
            }
            std::vector<std::string_view> all(paths.begin(), paths.end());
            auto later = missions::delayedRelease(number);
            // Delayed pieces belong to the slot whose release carries a delay. In mission 1, slot
            // 2 lists 0/0 and 0/1 with a 2 s delay, so the later root 0 is checked along with
            // them.
            if (missions::releaseFor(number, slot).delayedReleaseAfter > 0)
                all.insert(all.end(), later.begin(), later.end());
            for (std::string_view path : all) {
                GameObject* piece = FallingObjects::childAtPath(*mission, path);
                ASSERT_TRUE(piece) << path;
                EXPECT_TRUE(piece->getComponent<FallingObjects>()) << path;
                auto* body = piece->getComponent<Rigidbody>();
                ASSERT_TRUE(body) << path;
                EXPECT_TRUE(body->isKinematic()) << path;
            }
        }
        EXPECT_EQ(fires, goal->firesRequired);
    }
    EXPECT_TRUE(fireAmongFirstFive);
    EXPECT_TRUE(rescueAmongFirstFive);
}

// Each fire mission as the city has it: putting out its fires lets every listed piece fall and wins
// it 4 s after the last, with the end window 1 s later.
TEST_F(Content, EveryFireMissionIsWonByPuttingOutItsFires) {
    canvas_handler* ch = canvas_handler::instance.get();
    // A bare object plays the jet: its collision handler is called directly, so no particles have
    // to fly or reach a fire.
    auto* jet = game->createObject("Jet")->addComponent<collision>();
    frames(1);
    for (int index = 0; index < 13; ++index) {
        int number = index + 1;
        if (ch->missions().mission_Templates[index]->getComponent<MissionHandler>()) continue;
        SCOPED_TRACE(number);
        ch->missions().Mission_Assign_Fn(index);
        ch->missions().GO();
        frames(1);
        // Read after GO, since the hits and checks must work on the mission being played and not
        // on its template.
        GameObject* mission = ch->missions().CurrentMission.get();
        // A full fire takes 67 hits; 66 would leave a level of about 0.1. No frame passes between
        // hits, so the fires go out together and the waits below count from one moment.
        for (int slot = 0; slot < missions::kFireSlots; ++slot)
            for (auto& c : mission->children())
                if (c->compareTag(missions::fireTag(slot)))
                    for (int hit = 0; hit < 67; ++hit) jet->onParticleCollision(*c);
        seconds(2.5);  // past the longest delayed release
        std::vector<std::string_view> fallen;
        for (int slot = 0; slot < missions::kFireSlots; ++slot) {
            auto parts = missions::releaseFor(number, slot).parts;
            fallen.insert(fallen.end(), parts.begin(), parts.end());
        }
        auto later = missions::delayedRelease(number);
        fallen.insert(fallen.end(), later.begin(), later.end());
        for (std::string_view path : fallen)
            EXPECT_FALSE(
                FallingObjects::childAtPath(*mission, path)->getComponent<Rigidbody>()->isKinematic())
                << path;
        // Together with the 2.5 s above this makes 5.5 s, past the 4 s to the win plus the 1 s
        // until the window opens.
        seconds(3);
        EXPECT_FALSE(ch->missions().mission_continue);
        EXPECT_TRUE(ch->missions().MissionEndWindow->activeSelf());
        EXPECT_EQ(ch->missions().MissionEndStatus->text(), "Mission Complete");
        // The finished mission is closed before the next pass assigns another one to the same
        // controller.
        ch->missions().Continue();
        frames(1);
    }
    // Eight of the thirteen templates are fire missions; the rescue missions skipped above add
    // nothing to the stored count.
    EXPECT_EQ(StoredKeys::MissionPlayed.read(), 8);
}

}  // namespace
