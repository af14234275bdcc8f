#include "physics_fixture.h"

using namespace engine;
using physics_test::Recorder;
using physics_test::World;

namespace {

using Log = std::vector<std::string>;

// A body sliding along x without gravity or friction, through whatever the test puts in its way.
struct Slide : World {
    GameObject* mover = nullptr;
    Rigidbody* rb = nullptr;
    void SetUp() override {
        World::SetUp();
        mover = box("Mover", {-5, 0, 0}, Vec3(1));
        rb = body(mover);
        rb->setUseGravity(false);
        rb->setVelocity({5, 0, 0});
        record(mover);
    }
};

TEST_F(Slide, PassingThroughATriggerGivesOneEnterStaysAndOneExit) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    record(zone);
    step(150);
    EXPECT_EQ(count("Mover<enter:Zone"), 1);
    EXPECT_EQ(count("Zone<enter:Mover"), 1);
    EXPECT_EQ(count("Mover<exit:Zone"), 1);
    EXPECT_EQ(count("Zone<exit:Mover"), 1);
    // Overlap from x = -1.5 to 1.5 at 0.1 per step: about thirty steps inside, one stay each.
    EXPECT_NEAR(count("Mover<stay:Zone"), 29, 2);
    EXPECT_EQ(count("Mover<stay:Zone"), count("Zone<stay:Mover"));
    // enter, then stays, then exit, and the trigger does not stop the body
    auto first = std::find(log.begin(), log.end(), "Mover<enter:Zone");
    auto stay = std::find(log.begin(), log.end(), "Mover<stay:Zone");
    auto exit = std::find(log.begin(), log.end(), "Mover<exit:Zone");
    EXPECT_LT(first, stay);
    EXPECT_LT(stay, exit);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-3f);
}

TEST_F(Slide, StaticCollidersTouchingEachOtherReportNothing) {
    record(box("Zone", {30, 0, 0}, {2, 2, 2}, true));
    record(box("Wall", {30, 0, 0}, {1, 1, 1}));
    step(10);
    EXPECT_EQ(count("Zone<enter:Wall"), 0);
    EXPECT_EQ(count("Wall<enter:Zone"), 0);
}

struct StopCase {
    const char* name;
    std::function<void(GameObject& zone)> stop;
};

class StopInside : public Slide, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopInside, SendsNoExit) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    record(zone);
    step(50);  // half-way through
    ASSERT_EQ(count("Mover<enter:Zone"), 1);
    GetParam().stop(*zone);
    step(50);
    EXPECT_EQ(count("Mover<exit:Zone"), 0);
    EXPECT_EQ(count("Zone<exit:Mover"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StopInside,
    ::testing::Values(StopCase{"disable",
                               [](GameObject& z) { z.getComponent<BoxCollider>()->setEnabled(false); }},
                      StopCase{"deactivate", [](GameObject& z) { z.setActive(false); }},
                      StopCase{"destroy", [](GameObject& z) { z.engine().destroy(&z); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Slide, BecomingKinematicInsideKeepsTheOverlap) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    record(zone);
    step(50);
    rb->setIsKinematic(true);  // held still, as a truck in a rescue zone is
    step(20);
    rb->setIsKinematic(false);
    step(2);
    EXPECT_EQ(count("Mover<enter:Zone"), 1);
    EXPECT_EQ(count("Mover<exit:Zone"), 0);
    EXPECT_EQ(count("Mover<stay:Zone"), count("Zone<stay:Mover"));
    EXPECT_GE(count("Mover<stay:Zone"), 34);  // one for every step after the enter, kinematic or not
}

TEST_F(Slide, ReenablingInsideEntersAgain) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    record(zone);
    step(45);
    zone->getComponent<BoxCollider>()->setEnabled(false);
    step(2);
    zone->getComponent<BoxCollider>()->setEnabled(true);
    step(2);
    EXPECT_EQ(count("Mover<enter:Zone"), 2);
    EXPECT_EQ(count("Mover<exit:Zone"), 0);
}

TEST_F(World, StayKeepsComingWhileTheBodySleeps) {
    ground();
    auto* zone = box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    record(zone);
    auto* crate = box("Crate", {0, 0.5f, 0}, Vec3(1));
    Rigidbody* rb = body(crate);
    step(200);  // settles and falls asleep after about two seconds at rest
    ASSERT_TRUE(rb->isSleeping());
    log.clear();
    step(10);
    EXPECT_EQ(count("Zone<stay:Crate"), 10);
    EXPECT_EQ(count("Zone<exit:Crate"), 0);
}

// Pairs of sleeping bodies are carried over without reading Bullet; anything that moves either side
// must still end or start them.
TEST_F(World, SleepersKeepTheirPairsUntilSomethingMoves) {
    ground();
    auto* zone = box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    record(zone);
    auto* crate = box("Crate", {0, 0.5f, 0}, Vec3(1));
    Rigidbody* rb = body(crate);
    record(crate);
    step(200);
    ASSERT_TRUE(rb->isSleeping());

    // Something lands on the sleeper: one new collision each, and the old pairs are not entered again.
    auto* lid = box("Lid", {0, 2.5f, 0}, Vec3(1));
    Rigidbody* lidBody = body(lid);
    log.clear();
    step(200);
    ASSERT_TRUE(rb->isSleeping() && lidBody->isSleeping());
    EXPECT_EQ(count("Crate<collide:Lid"), 1);
    EXPECT_EQ(count("Crate<collide:Ground"), 0);
    EXPECT_EQ(count("Zone<enter:Crate"), 0);
    EXPECT_EQ(count("Zone<exit:Crate"), 0);
    EXPECT_EQ(count("Zone<stay:Crate"), 200);

    // The zone moves away from the sleepers and back.
    log.clear();
    zone->transform().setPosition({30, 1, 0});
    step(1);
    EXPECT_EQ(count("Zone<exit:Crate"), 1);
    EXPECT_EQ(count("Zone<exit:Lid"), 1);
    zone->transform().setPosition({0, 1, 0});
    step(1);
    EXPECT_EQ(count("Zone<enter:Crate"), 1);

    // A sleeping crate carried off by gameplay leaves the zone at the next step.
    step(200);
    ASSERT_TRUE(rb->isSleeping());
    log.clear();
    crate->transform().setPosition({-30, 0.5f, 0});
    step(1);
    EXPECT_EQ(count("Zone<exit:Crate"), 1);
    EXPECT_EQ(count("Zone<stay:Crate"), 0);
}

TEST_F(World, CallbacksReachTheBodyObjectOfAChildCollider) {
    auto* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* root = engine.createObject("Truck");
    root->transform().setPosition({0, 10, 0});
    body(root);
    auto* hull = box("Hull", {0, 10, 0}, Vec3(1), false, root);
    record(root);
    record(hull);
    step(100);
    EXPECT_EQ(count("Truck<enter:Zone"), 1);
    EXPECT_EQ(count("Hull<enter:Zone"), 1);
    EXPECT_EQ(count("Truck<exit:Zone"), 1);
    (void)zone;
}

TEST_F(World, CollisionEnterCarriesContactPointsOnce) {
    ground();
    auto* crate = box("Crate", {0, 2, 0}, Vec3(1));
    body(crate, 5);
    Recorder* crateLog = record(crate);
    Recorder* groundLog = record(engine.find("Ground"));
    step(100);
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision& c = crateLog->collisions[0];
    EXPECT_EQ(c.gameObject->name(), "Ground");
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the ground towards the crate
        EXPECT_LE(std::abs(p.point.x), 0.51f);
    }
    EXPECT_LT(c.relativeVelocity.y, -3);  // it was falling onto the ground
    EXPECT_NEAR(groundLog->collisions[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(groundLog->collisions[0].rigidbody, crate->getComponent<Rigidbody>());
}

TEST_F(Slide, DestroyedObjectGetsNoLaterCallbackOfTheStep) {
    // Both zones are reached in the same step; the first one's callback destroys the mover.
    auto* a = box("A", {-3.4f, 0, 0.5f}, Vec3(1), true);
    auto* b = box("B", {-3.4f, 0, -0.5f}, Vec3(1), true);
    record(a)->onEvent = [&](const std::string& kind, GameObject& other) {
        if (kind == "enter") engine.destroy(&other);
    };
    record(b);
    step(10);
    EXPECT_EQ(count("Mover<enter:A"), 1);
    EXPECT_EQ(count("A<enter:Mover"), 1);
    EXPECT_EQ(count("Mover<enter:B"), 0);  // its object was destroyed by then
    EXPECT_EQ(count("B<enter:Mover"), 1);  // B's own object lives on
    step(5);
    EXPECT_EQ(count("B<exit:Mover"), 0);
}

TEST_F(Slide, ChangesMadeByCallbacksWaitForTheEndOfTheStep) {
    auto* a = box("A", {-3.4f, 0, 0.5f}, Vec3(1), true);
    auto* b = box("B", {-3.4f, 0, -0.5f}, Vec3(1), true);
    record(a)->onEvent = [&](const std::string& kind, GameObject&) {
        if (kind == "enter") b->setActive(false);
    };
    record(b);
    step(10);
    EXPECT_EQ(count("Mover<enter:B"), 1);  // switched off during this step's callbacks, still told
    EXPECT_EQ(count("B<enter:Mover"), 1);
    step(5);
    EXPECT_EQ(count("Mover<stay:B"), 0);
    EXPECT_EQ(count("Mover<exit:B"), 0);
}

TEST_F(Slide, ExitsComeBeforeEntersInTheSameStep) {
    auto* first = box("First", {0, 0, 0}, {2, 2, 2}, true);
    auto* second = box("Second", {4.05f, 0, 0}, {2, 2, 2}, true);
    (void)first;
    (void)second;
    step(150);
    auto exitFirst = std::find(log.begin(), log.end(), "Mover<exit:First");
    auto enterSecond = std::find(log.begin(), log.end(), "Mover<enter:Second");
    ASSERT_NE(exitFirst, log.end());
    ASSERT_NE(enterSecond, log.end());
    EXPECT_LT(exitFirst, enterSecond);
}

}  // namespace
