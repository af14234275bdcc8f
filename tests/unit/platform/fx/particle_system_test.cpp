/*
 * Runs a particle emitter in a real engine, one fixed step a frame, and checks how many particles
 * live, where they are and what they hit. A component beside the emitter notes each collision
 * report with its step, while the emitter's own counters and the billboards collected for drawing
 * show the same run from other sides. Each test changes the emitter's fields and steps on. A
 * changed rate or mask works from the following steps, but a burst comes out when play is called,
 * so tests that use one stop and play again.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/fx/fx_system.h"
#include "platform/fx/lens_flare.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"

using namespace engine;

namespace {

// Notes every particle report with the step it came in.
struct HitLog : Component {
    std::vector<std::pair<int, std::string>> hits;
    int step = 0;
    void fixedUpdate() override { ++step; }
    void onParticleCollision(GameObject& other) override { hits.emplace_back(step, other.name()); }
    int reportsIn(int s) const {
        int n = 0;
        for (auto& h : hits) n += h.first == s;
        return n;
    }
};

struct Particles : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    GameObject* emitter = nullptr;
    ParticleSystem* jet = nullptr;
    HitLog* log = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        Random::seed(7);
        emitter = engine.createObject("Jet");
        jet = emitter->addComponent<ParticleSystem>();
        // No spread: particles fly straight along the emitter's +z at 20 m/s, which is 0.4 m a
        // step.
        jet->coneAngle = 0;
        jet->coneRadius = 0;
        jet->rateOverTime = 250;  // five a step
        jet->startSpeed = 20;
        jet->startLifetime = 2;
        jet->collisionEnabled = true;
        log = emitter->addComponent<HitLog>();
    }
    // Boxes are 2 m wide, so the face a jet meets lies 1 m before the centre: a box at z 6 is hit
    // at z 5.
    GameObject* box(const std::string& name, const Vec3& at, bool trigger = false) {
        auto* go = engine.createObject(name);
        go->transform().setPosition(at);
        auto* c = go->addComponent<BoxCollider>();
        c->setSize(Vec3(2));
        c->setIsTrigger(trigger);
        return go;
    }
    // A frame as long as the fixed step runs one step, so frames and steps count alike.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
    std::vector<Billboard> billboards() {
        std::vector<Billboard> out;
        engine.system<FxSystem>()->collectBillboards(out);
        return out;
    }
};

TEST_F(Particles, JetOnABoxReportsOneHitPerStepWhileItsParticlesArrive) {
    GameObject* target = box("Fire", {0, 0, 6});
    step(60);
    ASSERT_FALSE(log->hits.empty());
    const int first = log->hits.front().first;
    EXPECT_LE(first, 16);  // 5 m at 20 m/s is a quarter of a second
    // Five particles arrive in a step, yet the object is reported once; the five show up in
    // hitCount, and lastHits keeps a single entry for the object.
    for (int s = first; s <= 60; ++s) EXPECT_EQ(log->reportsIn(s), 1) << "step " << s;
    EXPECT_EQ(log->hits.front().second, "Fire");
    EXPECT_EQ(jet->hitCount(*target), 5);  // every particle of the step that reached it
    ASSERT_EQ(jet->lastHits().size(), 1u);
    EXPECT_NEAR(jet->lastHits()[0].point.z, 5, 0.01f);
    EXPECT_NEAR(jet->lastHits()[0].normal.z, -1, 1e-4f);
    // Killed on impact: nothing gets past the box's face.
    for (const Billboard& b : billboards()) EXPECT_LT(b.z, 5.01f);

    target->getComponent<BoxCollider>()->setEnabled(false);
    const size_t before = log->hits.size();
    // With the collider off nothing is hit, and hitCount falls to 0 because it speaks of the
    // latest step and not of the whole run.
    step(30);
    EXPECT_EQ(log->hits.size(), before);
    EXPECT_EQ(jet->hitCount(*target), 0);
}

TEST_F(Particles, HitsOnSeveralObjectsAreReportedPerObjectAndTriggersAreNotHit) {
    jet->coneAngle = 30;
    jet->coneRadius = 0;
    // Left and Right cover x 1.5 to 3.5 on either side with faces at z 5, about 17 to 35 degrees
    // off the axis, so the 30 degree cone reaches part of each. The gap between them lets
    // particles through to Middle. Zone stands across the axis in front of all three and would
    // block much of the cone if it were solid.
    box("Zone", {0, 0, 3}, true);
    box("Left", {-2.5f, 0, 6});
    box("Right", {2.5f, 0, 6});
    box("Middle", {0, 0, 9});
    step(50);
    std::map<std::string, int> perObject;
    for (auto& [s, name] : log->hits) perObject[name]++;
    EXPECT_EQ(perObject.count("Zone"), 0u);
    EXPECT_GT(perObject["Left"], 5);
    EXPECT_GT(perObject["Right"], 5);
    EXPECT_GT(perObject["Middle"], 5);
    for (int s = 1; s <= 50; ++s) {
        // Counted anew for each step, so a second report of the same object in one step cannot
        // hide in the totals.
        std::map<std::string, int> inStep;
        for (auto& [at, name] : log->hits)
            if (at == s) ++inStep[name];
        for (auto& [name, n] : inStep) EXPECT_EQ(n, 1) << name << " in step " << s;
    }
}

TEST_F(Particles, CollisionLayersAreRespected) {
    box("Fire", {0, 0, 6})->setLayer(9);
    // This mask holds every layer except 9, the box's own; the later one holds 9 alone. Forty
    // steps carry the first particles up to 16 m, far past the box, so an empty log means they
    // went through it.
    jet->collidesWith = ~(1 << 9);
    step(40);
    EXPECT_TRUE(log->hits.empty());
    jet->collidesWith = 1 << 9;
    step(20);
    EXPECT_FALSE(log->hits.empty());
}

TEST_F(Particles, BouncingParticlesComeBackOffTheWall) {
    jet->collisionKills = false;
    jet->bounce = 0.5f;
    box("Wall", {0, 0, 6});
    step(30);
    int coming = 0;
    for (const Billboard& b : billboards()) EXPECT_LT(b.z, 5.01f);
    step(1);
    ASSERT_FALSE(log->hits.empty());
    // Some particles are on their way back by now; none went through.
    std::vector<Billboard> now = billboards();
    // 30 steps emit 150 particles. None has reached the end of its 2 s life and impacts do not
    // kill here, so well over half must still be there.
    EXPECT_GT(static_cast<int>(now.size()), 30 * 5 / 2);
    for (const Billboard& b : now) coming += b.z < 4.5f;
    EXPECT_GT(coming, 0);
}

TEST_F(Particles, EmissionRateLifetimeAndStopping) {
    jet->collisionEnabled = false;
    jet->rateOverTime = 50;
    jet->startLifetime = 1;
    // Two seconds are twice a lifetime, so births and deaths balance: 50 a second living one
    // second each make 50.
    step(100);
    EXPECT_NEAR(jet->particleCount(), 50, 1);
    jet->emissionEnabled = false;
    // 51 steps are just over the one-second life, so the last particle emitted has died too.
    step(51);
    EXPECT_EQ(jet->particleCount(), 0);
    EXPECT_TRUE(jet->isPlaying());  // still playing, only not emitting
    jet->emissionEnabled = true;
    step(10);
    EXPECT_NEAR(jet->particleCount(), 10, 1);
    jet->stop();
    EXPECT_FALSE(jet->isPlaying());
    // The youngest particles have now used 0.2 s of their second; the 50 steps that follow outlast
    // them all.
    step(10);
    EXPECT_GT(jet->particleCount(), 0);  // the ones in flight live on
    step(50);
    EXPECT_EQ(jet->particleCount(), 0);
    jet->play();
    EXPECT_TRUE(jet->isPlaying());
}

TEST_F(Particles, TheEmissionShareThinsDecorativeSystemsButNotOnesWhoseHitsCount) {
    struct Case {
        bool collision;
        float share;
        int steady;  // particles alive at 50 a second for a second
        int burst;   // of a burst of 20
        int capped;  // under a cap of 30 at 100 a second
    };
    const Case cases[] = {
        {false, 1, 50, 20, 30},
        {false, 0.4f, 20, 8, 12},
        {false, 0.01f, 5, 2, 3},  // clamped to a tenth; a burst keeps at least one
        {true, 0.4f, 50, 20, 30},
    };
    auto* fx = engine.system<FxSystem>();
    for (const Case& c : cases) {
        // The expected numbers are the plain ones times the share: 0.4 turns 50 into 20, 20 into 8
        // and 30 into 12, and 0.01 counts as 0.1. With collision on, the share is ignored, since
        // fewer particles would mean fewer hits.
        fx->setEmissionShare(c.share);
        jet->collisionEnabled = c.collision;
        jet->startLifetime = 1;
        jet->rateOverTime = 50;
        jet->burst = 0;
        // Particles of the case before were emitted under another share, so they go first.
        jet->clear();
        step(100);
        EXPECT_NEAR(jet->particleCount(), c.steady, 1) << c.share << (c.collision ? " with collision" : "");
        jet->rateOverTime = 0;
        jet->burst = 20;
        // The system is already playing and holds particles, so it is stopped and emptied before
        // play releases the burst. The count is checked without a step in between.
        jet->stop();
        jet->clear();
        jet->play();
        EXPECT_EQ(jet->particleCount(), c.burst) << c.share;
        jet->burst = 0;
        // Even thinned, the rate would keep more particles alive than the cap allows: at a tenth,
        // 10 against 3. The count therefore shows the cap, which is thinned as well.
        jet->maxParticles = 30;
        jet->rateOverTime = 100;
        step(100);
        EXPECT_EQ(jet->particleCount(), c.capped) << c.share;
        // Back to a roomy cap, or the next case's steady count would be held down by 30.
        jet->maxParticles = 1000;
    }
    fx->setEmissionShare(0.4f);
    EXPECT_FLOAT_EQ(jet->rateOverTime, 100) << "the scene's own values stay as they are";
}

TEST_F(Particles, AOneShotSystemStopsPlayingOnceItsParticlesAreGone) {
    jet->collisionEnabled = false;
    jet->looping = false;
    jet->duration = 0.2f;
    jet->rateOverTime = 0;
    jet->burst = 12;
    jet->startLifetime = 0.5f;
    // The jet has been playing since the fixture made it; the restart releases the burst under the
    // new settings.
    jet->stop();
    jet->play();
    EXPECT_EQ(jet->particleCount(), 12);
    // At 0.4 s the duration of 0.2 s is over, but the particles live 0.5 s, so the system still
    // counts as playing. Ten steps later, at 0.6 s, they are gone and it ends without a call to
    // stop.
    step(20);
    EXPECT_TRUE(jet->isPlaying());
    step(10);
    EXPECT_FALSE(jet->isPlaying());
    EXPECT_EQ(jet->particleCount(), 0);
}

TEST_F(Particles, StartValuesConeAndGravityShapeTheParticles) {
    jet->collisionEnabled = false;
    jet->startColor = Color{0, 0.6f, 1, 0.8f};
    jet->startSize = 0.3f;
    // Off, because alpha is compared with its exact start value below.
    jet->fadeOut = false;
    jet->coneAngle = 20;
    jet->coneRadius = 0.5f;
    jet->startSpeed = 10;
    jet->startLifetime = 0.1f;
    emitter->transform().setEulerAngles({0, 90, 0});  // facing +x
    // Four steps are 0.08 s, less than the 0.1 s life, so no particle has died yet and none is
    // more than 0.8 m along.
    step(4);
    auto bbs = billboards();
    ASSERT_FALSE(bbs.empty());
    for (const Billboard& b : bbs) {
        EXPECT_FLOAT_EQ(b.color.g, 0.6f);
        EXPECT_FLOAT_EQ(b.color.a, 0.8f);
        EXPECT_FLOAT_EQ(b.size, 0.3f);
        EXPECT_GT(b.x, 0);  // moving along the emitter's forward
        // Inside the cone: the base disc plus at most tan(20°) of the distance out.
        float off = std::hypot(b.y, b.z);
        EXPECT_LE(off, 0.5f + std::tan(glm::radians(20.0f)) * b.x + 1e-3f);
    }

    jet->clear();
    // With no speed and no radius the single burst particle starts at the emitter, so gravity
    // alone moves it.
    jet->startSpeed = 0;
    jet->coneRadius = 0;
    jet->gravityModifier = 1;
    jet->rateOverTime = 0;
    jet->burst = 1;
    jet->startLifetime = 5;
    jet->stop();
    jet->play();
    // 50 steps make one second. Adding up the fall step by step gives about 5.0 or 4.8, depending
    // on whether speed or position is updated first, against the exact 4.905; the tolerance of
    // 0.15 covers both.
    step(50);
    bbs = billboards();
    ASSERT_EQ(bbs.size(), 1u);
    EXPECT_NEAR(bbs[0].y, -0.5f * 9.81f, 0.15f);  // a second of free fall, stepped
}

TEST_F(Particles, DeactivationClearsAndActivationPlaysAgain) {
    jet->collisionEnabled = false;
    step(10);
    ASSERT_GT(jet->particleCount(), 0);
    // The particles go at once, without a step in between, and activation starts the system again
    // without a call to play.
    emitter->setActive(false);
    EXPECT_EQ(jet->particleCount(), 0);
    EXPECT_FALSE(jet->isPlaying());
    emitter->setActive(true);
    EXPECT_TRUE(jet->isPlaying());
}

// Plays the renderer's part: it keeps the sources it is handed, so the test can collect billboards
// from them itself.
struct Registry : BillboardRegistry {
    std::vector<const BillboardSource*> sources;
    void addBillboardSource(const BillboardSource* s) override { sources.push_back(s); }
    void removeBillboardSource(const BillboardSource* s) override { std::erase(sources, s); }
};

TEST_F(Particles, FlaresAndParticlesReachTheRenderer) {
    Registry registry;
    // Put in place before the first step; by the end of the two steps below it holds one source,
    // which serves particles and flares alike.
    engine.services().set<BillboardRegistry>(&registry);
    jet->collisionEnabled = false;
    auto* light = engine.createObject("Light");
    light->transform().setPosition({3, 2, 1});
    auto* flare = light->addComponent<LensFlare>();
    flare->size = 0.5f;
    flare->brightness = 3;
    step(2);
    ASSERT_EQ(registry.sources.size(), 1u);
    std::vector<Billboard> out;
    registry.sources[0]->collectBillboards(out);
    // The flare comes after the particles in the list, so the last billboard is the flare's, with
    // size 0.5 times brightness 3. A flare without brightness, or switched off, adds no billboard.
    EXPECT_EQ(static_cast<int>(out.size()), jet->particleCount() + 1);
    EXPECT_FLOAT_EQ(out.back().size, 1.5f);
    EXPECT_TRUE(out.back().additive);
    flare->brightness = 0;
    EXPECT_EQ(static_cast<int>(billboards().size()), jet->particleCount());
    flare->brightness = 3;
    flare->setEnabled(false);
    EXPECT_EQ(static_cast<int>(billboards().size()), jet->particleCount());
}

}  // namespace
