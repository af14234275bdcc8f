/*
 * Builds small missions out of plain objects and checks how fires are put out, what falls or
 * changes afterwards, and how a mission is won, lost, paid and started again. The fixture makes a
 * water jet whose collision handler counts hits for each fire by its tag. A test accepts a
 * template, then works on the live CurrentMission, either letting the jet's particles strike or
 * calling the handler directly through hit(). The remaining tests cover the look of a dying fire,
 * its aftermath and the dust of falling parts.
 */
#include "game/missions/FallingObjects.h"
#include "game/missions/FireAftermath.h"
#include "game/missions/FireLook.h"
#include "game/missions/Rubble.h"
#include "game/missions/collision.h"
#include "mission_fixture.h"
#include "platform/core/random.h"
#include "platform/fx/particle_system.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

struct FireMission : mission_test::Missions {
    GameObject* jet = nullptr;
    collision* handler = nullptr;

    void SetUp() override {
        Missions::SetUp();
        // A fixed seed makes runs with random particles repeatable.
        Random::seed(3);
        jet = object("water_Object");
        jet->transform().setPosition({0, 2, -12});
        auto* spray = jet->addComponent<ParticleSystem>();
        // With no cone angle or radius the spray is a straight line, so it strikes only what is
        // directly ahead. At 25 m/s it covers the 11 m to the near face of fire 3 in about 0.44 s,
        // well within its 2 s lifetime.
        spray->coneAngle = 0;
        spray->coneRadius = 0;
        spray->rateOverTime = 250;
        spray->startSpeed = 25;
        spray->startLifetime = 2;
        spray->collisionEnabled = true;
        handler = jet->addComponent<collision>();
    }

    GameObject* piece(const std::string& name, GameObject* parent, const Vec3& at) {
        auto* p = engine.createObject(name, parent);
        p->transform().setLocalPosition(at);
        p->addComponent<BoxCollider>()->setSize(Vec3(0.8f));
        // Kinematic means held in place. Letting a part go makes it non-kinematic, which is what
        // falling() tests.
        p->addComponent<Rigidbody>()->setIsKinematic(true);
        p->addComponent<FallingObjects>();
        return p;
    }
    GameObject* fire(GameObject* parent, int slot, const Vec3& at) {
        auto* f = engine.createObject("Fire" + std::to_string(slot), parent);
        // The tag tells the handler which fire was hit, and fireObject() searches by it too, so
        // the slot must be unique within a mission.
        f->setTag("fire_" + std::to_string(slot));
        f->transform().setLocalPosition(at);
        f->addComponent<BoxCollider>()->setSize(Vec3(2));
        f->addComponent<ParticleSystem>()->rateOverTime = 40;
        return f;
    }
    // Mission 1's structure: a group at 0 (parts 0/0 and 0/1), pieces 1 to 5, then four fires; the
    // jet points at fire 3, the others stand aside.
    GameObject* missionOne() {
        // The order of creation matters because parts are addressed by child index. The group is
        // 0, the pieces are 1 to 5, and the fires follow as 6 to 9 in the order 1, 2, 4, 3.
        auto* t = engine.createTemplate("Mission1");
        auto* group = piece("Group", t, {30, 10, 0});
        piece("A", group, {1.5f, 0, 0});
        piece("B", group, {3, 0, 0});
        for (int i = 1; i <= 5; ++i) piece("Piece" + std::to_string(i), t, {40 + 2.0f * i, 10, 0});
        for (int slot : {1, 2, 4}) fire(t, slot, {-20.0f * slot, 2, 30});
        fire(t, 3, {0, 2, 0});
        return t;
    }
    GameObject* part(const std::string& path) {
        // The path is made of child indexes, not names: "0/1" is the second child of the first
        // child, here B.
        return FallingObjects::childAtPath(*ch->missions().CurrentMission, path);
    }
    bool falling(const std::string& path) { return !part(path)->getComponent<Rigidbody>()->isKinematic(); }
    // Looks only at direct children of the live mission and also finds fires that are switched
    // off, so a test can ask whether one is out. The result is null when no child has the tag.
    GameObject* fireObject(int slot) {
        for (auto& c : ch->missions().CurrentMission->children())
            if (c->compareTag("fire_" + std::to_string(slot))) return c.get();
        return nullptr;
    }
    // Each call stands for one particle hit and takes no simulated time, so exact counts such as
    // 66 or 67 are possible without aiming the jet.
    void hit(int slot, int times) {
        for (int i = 0; i < times; ++i) handler->onParticleCollision(*fireObject(slot));
    }
};

TEST_F(FireMission, TheJetPutsOutAFireWithItsSixtySeventhHitAndItsPartsFallWithTheGroupRootLater) {
    accept(0, missionOne());
    // The stored number counts from 1 while accept() takes an index from 0, so index 0 is stored
    // as 1 and index 8 as 9.
    ASSERT_EQ(Prefs::getInt("current_Misson", 0), 1);
    GameObject* burning = fireObject(3);
    auto* flames = burning->getComponent<ParticleSystem>();
    // Rate3 goes down from 10 by 0.15 a hit: 65 hits leave 0.25, 66 leave 0.1, and the 67th takes
    // it below zero. The limit of 0.2 therefore stops the loop one hit before the fire goes out.
    for (int i = 0; i < 600 && handler->Rate3 > 0.2f; ++i) step();
    EXPECT_NEAR(handler->Rate3, 0.1f, 1e-3f);  // 66 hits
    EXPECT_TRUE(burning->activeSelf());
    EXPECT_FLOAT_EQ(flames->rateOverTime, handler->Rate3);
    EXPECT_FALSE(falling("0/0"));
    for (int i = 0; i < 10 && burning->activeSelf(); ++i) step();
    EXPECT_FALSE(burning->activeSelf());
    EXPECT_FALSE(burning->getComponent<BoxCollider>()->enabled());
    EXPECT_NEAR(ch->missions().fire_bar_image->fillAmount(), 0.75f, 1e-4f);  // one fire of four
    EXPECT_EQ(ch->missions().fire_value, 1);
    EXPECT_TRUE(Log::contains("box of 3"));
    EXPECT_TRUE(Log::contains("ruvo3"));
    EXPECT_TRUE(falling("0/0"));
    EXPECT_TRUE(falling("0/1"));
    EXPECT_FALSE(falling("0"));
    for (const char* held : {"1", "2", "3", "4", "5"}) EXPECT_FALSE(falling(held)) << held;
    float height = part("0/0")->transform().position().y;
    // The group root is let go 2 s after its parts, so it is still held at 1.9 s and falling at
    // 2.1 s.
    seconds(1.9f);
    EXPECT_FALSE(falling("0"));
    seconds(0.2f);
    EXPECT_TRUE(falling("0"));
    EXPECT_LT(part("0/0")->transform().position().y, height - 1);  // gravity has it
    // Each fire has its own counter. Rate belongs to fire 1, which the jet never touched.
    EXPECT_FLOAT_EQ(handler->Rate, 10);
}

TEST_F(FireMission, TheLastRequiredFireEmptiesTheBarAndTheMissionIsWonFourSecondsLaterAndPaidOnce) {
    auto* t = engine.createTemplate("Mission9");
    // These empty children move the fires to child indexes 5 and 6.
    for (int i = 0; i < 5; ++i) engine.createObject("Spacer" + std::to_string(i), t);
    fire(t, 1, {-20, 2, 30});
    fire(t, 2, {20, 2, 30});
    accept(8, t);
    ASSERT_EQ(Prefs::getInt("current_Misson", 0), 9);
    hit(2, 67);
    EXPECT_NEAR(ch->missions().fire_bar_image->fillAmount(), 0.5f, 1e-4f);  // one fire of two
    hit(2, 5);  // a fire that is out takes no more
    EXPECT_NEAR(ch->missions().fire_bar_image->fillAmount(), 0.5f, 1e-4f);  // one fire of two
    hit(1, 67);
    step();
    EXPECT_FLOAT_EQ(ch->missions().fire_bar_image->fillAmount(), 0);
    EXPECT_FALSE(ch->missions().fire_bool);
    EXPECT_TRUE(handler->comple_bool);
    // The win is reported 4 s after the last fire goes out: the mission still runs at 3.9 s and
    // has ended at 4.1 s. The end window follows about a second later.
    seconds(3.9f);
    EXPECT_TRUE(ch->missions().mission_continue);
    seconds(0.2f);
    EXPECT_FALSE(ch->missions().mission_continue);
    EXPECT_EQ(Prefs::getInt("MissionPlayed", 0), 1);
    EXPECT_FALSE(ch->missions().MissionEndWindow->activeSelf());
    EXPECT_FLOAT_EQ(handler->Rate2, 10);
    EXPECT_FLOAT_EQ(handler->Rate, 10);
    seconds(1.05f);
    EXPECT_TRUE(ch->missions().MissionEndWindow->activeSelf());
    EXPECT_EQ(ch->missions().MissionEndStatus->text(), "Mission Complete");
    EXPECT_EQ(ch->missions().MissionEndStatus->color, Color(0, 1, 0, 1));
    EXPECT_EQ(ch->missions().RewardText->text(), "30");
    // The reward of 30 on top of the starting 10 coins.
    EXPECT_EQ(ch->missions().CoinsMC->text(), "40");
    EXPECT_EQ(ch->missions().DriveTimeText->text(), "0:04");  // the clock stopped at the report
    EXPECT_FALSE(ch->scene().GamePlay->activeSelf());
    ch->MissionEnd(false, 1, "You Drowned");  // a drowning after the win changes nothing
    // Longer than the window's delay of about a second, so a second report or payment would have
    // shown by now.
    seconds(1.5f);
    EXPECT_EQ(Prefs::getInt("Cash", 0), 40);
    EXPECT_EQ(Prefs::getInt("MissionPlayed", 0), 1);
    EXPECT_EQ(ch->missions().MissionEndStatus->text(), "Mission Complete");
}

TEST_F(FireMission, ALostMissionPaysNothingAndTheNextOneStartsWithFullFiresAndItsOwnClock) {
    GameObject* t = missionOne();
    accept(0, t);
    hit(1, 67);
    // Fire 2 is left burning at 10 - 30 x 0.15 = 5.5, so the checks after the loss show that a
    // half-spent counter is refilled as well as an empty one.
    hit(2, 30);
    EXPECT_FALSE(fireObject(1)->activeSelf());
    seconds(75.1f);
    ch->MissionEnd(false, 1, "You Drowned");
    EXPECT_FLOAT_EQ(handler->Rate, 10);
    EXPECT_FLOAT_EQ(handler->Rate2, 10);
    seconds(1.05f);
    EXPECT_EQ(ch->missions().MissionEndStatus->text(), "You Drowned");
    EXPECT_EQ(ch->missions().MissionEndStatus->color, Color(1, 0, 0, 1));
    EXPECT_EQ(ch->missions().RewardText->text(), "00");
    EXPECT_EQ(ch->missions().DriveTimeText->text(), "1:15");
    EXPECT_EQ(Prefs::getInt("Cash", 10), 10);
    // A lost mission counts as played too, so the number is 1 here and 2 after the next one.
    EXPECT_EQ(Prefs::getInt("MissionPlayed", 0), 1);

    // Kept before Continue() so that the old mission can still be asked about its removal. It must
    // not be used after the step() below, when the object may be gone.
    GameObject* first = ch->missions().CurrentMission.get();
    ch->missions().Continue();
    EXPECT_TRUE(first->destroyRequested());
    EXPECT_FLOAT_EQ(ch->missions().fire_bar_image->fillAmount(), 1);
    EXPECT_FALSE(ch->missions().fireBar->activeSelf());
    EXPECT_TRUE(ch->missions().GarageBtn->activeSelf());
    EXPECT_TRUE(ch->scene().GamePlay->activeSelf());
    EXPECT_FALSE(jet->getComponent<ParticleSystem>()->emissionEnabled);
    step();
    // Offers the same mission again and accepts it, which puts a new copy in CurrentMission. From
    // here fireObject() finds the new fires.
    ch->missions().Mission_Assign_Fn(0);
    ch->missions().GO();
    hit(1, 66);
    EXPECT_TRUE(fireObject(1)->activeSelf());  // the same tag burns full again
    hit(1, 1);
    EXPECT_FALSE(fireObject(1)->activeSelf());
    seconds(9.1f);
    ch->MissionEnd(true, 1, "Mission Complete");
    seconds(1.05f);
    // The clock began again with this mission; carried on from the lost one it would read 1:24.
    EXPECT_EQ(ch->missions().DriveTimeText->text(), "0:09");
    EXPECT_EQ(Prefs::getInt("MissionPlayed", 0), 2);
}

TEST_F(FireMission, AFireThatDiesDownShrinksAndItsSmokeTurnsWhite) {
    auto* f = fire(nullptr, 1, {0, 2, 0});
    auto* look = f->addComponent<FireLook>();
    look->core = object("Core", f)->addComponent<ParticleSystem>();
    look->core->startSize = 2;
    look->smoke = object("Smoke", f)->addComponent<ParticleSystem>();
    look->smoke->rateOverTime = 6;
    ParticleSystem* flames = f->getComponent<ParticleSystem>();
    // These are the full-strength values. The first step must leave them as they are, and the
    // later checks measure the shrinking against them.
    flames->rateOverTime = 10;
    flames->startSize = 2.2f;
    step();
    Color dark = look->smoke->startColor;
    EXPECT_FLOAT_EQ(flames->startSize, 2.2f);
    EXPECT_FLOAT_EQ(look->core->startSize, 2);
    EXPECT_FLOAT_EQ(look->smoke->rateOverTime, 6);
    flames->rateOverTime = 0.1f;  // one hit from going out
    step();
    EXPECT_LT(flames->startSize, 0.85f);
    EXPECT_LT(look->core->startSize, 0.7f);
    EXPECT_LT(look->smoke->rateOverTime, 2.5f);
    // More red by at least 0.4 is how the turn from dark to white smoke is measured.
    EXPECT_GT(look->smoke->startColor.r, dark.r + 0.4f);
}

// Fire 1 of mission one leaves steam, chars a wall beside it and throws out a chunk; fire 2 has the
// same but its object is switched off while it still burns, as when the mission goes away.
TEST_F(FireMission, APutOutFireSteamsCharsWhatStandsByAndThrowsOutDebrisButOneSwitchedOffBurningDoesNot) {
    GameObject* t = missionOne();
    // Serves twice: for the objects placed in the template and for their counterparts in the live
    // mission.
    struct Left {
        GameObject *steam, *chunk;
        MeshRenderer* wall;
    };
    auto leave = [&](int slot) {
        // Fires 1 and 2 are children 6 and 7, so 5 + slot finds them. It would not work for slot
        // 3, because fire 4 was created before fire 3.
        GameObject* f = FallingObjects::childAtPath(*t, std::to_string(5 + slot));
        auto* after = f->addComponent<FireAftermath>();
        Left left{object("Steam" + std::to_string(slot), t), object("Chunk" + std::to_string(slot), t),
                  object("Wall" + std::to_string(slot), t)->addComponent<MeshRenderer>()};
        left.steam->setActive(false);
        left.chunk->transform().setLocalPosition(f->transform().localPosition() + Vec3(0, 2, 0));
        left.chunk->addComponent<BoxCollider>();
        left.chunk->addComponent<Rigidbody>()->setIsKinematic(true);
        left.chunk->setActive(false);
        left.wall->color = Color(0.9f, 0.6f, 0.4f, 1);
        after->steam = left.steam;
        after->charred = {left.wall};
        after->debris = {left.chunk->getComponent<Rigidbody>()};
        return left;
    };
    leave(1);
    leave(2);
    accept(0, t);
    GameObject* mission = ch->missions().CurrentMission.get();
    // The pointers made by leave() belong to the template, so the live mission's own objects are
    // looked up by name.
    auto left = [&](int slot) {
        return Left{mission->findChild("Steam" + std::to_string(slot)), mission->findChild("Chunk" + std::to_string(slot)),
                    mission->findChild("Wall" + std::to_string(slot))->getComponent<MeshRenderer>()};
    };
    hit(1, 67);
    // Fire 2 took no hits, so its aftermath has to tell being switched off from being put out.
    fireObject(2)->setActive(false);
    step();
    Left out = left(1), burning = left(2);
    EXPECT_TRUE(out.steam->activeSelf());
    EXPECT_LT(out.wall->color.r, 0.7f) << "charred";
    ASSERT_TRUE(out.chunk->activeSelf());
    float from = out.chunk->transform().position().y;
    EXPECT_FALSE(out.chunk->getComponent<Rigidbody>()->isKinematic());
    seconds(1);
    EXPECT_LT(out.chunk->transform().position().y, from - 1) << "the chunk falls";

    EXPECT_FALSE(burning.steam->activeSelf());
    EXPECT_FLOAT_EQ(burning.wall->color.r, 0.9f);
    EXPECT_FALSE(burning.chunk->activeSelf());
}

// A part dropped from 5 m onto the ground raises dust where it lands; one that was never let go
// raises none.
TEST_F(FireMission, AFallingPartRaisesDustWhereItLandsAndAHeldOneDoesNot) {
    auto* ground = object("Ground");
    // The slab is 1 m thick and centred at -0.5, which puts its top at height 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({40, 1, 40});
    auto* dust = object("Dust")->addComponent<ParticleSystem>();
    dust->playOnAwake = false;
    // The dust system emits nothing by itself, so any particle counted later was raised by a
    // landing.
    dust->rateOverTime = 0;
    dust->startLifetime = 2;
    auto rubble = [&](const std::string& name, const Vec3& at) {
        GameObject* p = piece(name, nullptr, at);
        p->addComponent<Rubble>()->dust = dust;
        return p;
    };
    // Half of the 0.8 m cube is 0.4, so this part hangs 1 cm above the ground. Being that close
    // must not count as landing while it is held.
    rubble("Held", {8, 0.41f, 0});
    GameObject* falling = rubble("Falling", {0, 5, 0});
    step();
    EXPECT_EQ(dust->particleCount(), 0);
    falling->getComponent<FallingObjects>()->trigger();
    // A fall of 4.6 m takes about 1 s under normal gravity. The dust lives 2 s, so it is still
    // there to be counted at 1.5 s.
    seconds(1.5f);
    EXPECT_GT(dust->particleCount(), 5);
    // Both parts share one dust system, which is moved to the landing. An x near 0 and not 8 shows
    // that the falling part raised the dust.
    EXPECT_NEAR(dust->transform().position().x, 0, 1);
    EXPECT_LT(dust->transform().position().y, 1);
}

}  // namespace
