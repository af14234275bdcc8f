/*
 * Runs an engine frame by frame with chosen frame times and checks when callbacks run, when a
 * destroyed object goes, what a copied tree keeps and how frame time turns into fixed steps. Probe
 * components write their callbacks into one journal shared by the whole process, and the tests
 * compare that text. The Lifecycle fixture installs the real systems and empties the journal
 * before each test. The FramePipeline tests build a bare engine instead: one fills its system
 * slots with recorders, the other leaves them empty to see the error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/platform_setup.h"
#include "platform/core/log.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "probe.h"

using namespace engine;
using probe::journal;
using probe::Probe;

namespace {

struct Lifecycle : ::testing::Test {
    Engine engine;
    // Members are initialised in the order they are declared, so this must stay below engine,
    // which the call needs already built. The systems are then in place before SetUp or any test
    // body runs.
    RenderSystem* renderer = installEngineSystems(engine);
    void SetUp() override {
        probe::registerProbes();
        // The journal is a static that outlives each test, so entries of an earlier test would
        // spoil the exact comparisons.
        journal().clear();
        Log::setEcho(false);
    }
    Probe* make(const std::string& label, GameObject* parent = nullptr) {
        auto* go = engine.createObject(label, parent);
        auto* p = go->addComponent<Probe>();
        p->label = label;
        return p;
    }
};

// Two frames tell the callbacks apart: start appears once, update once for each frame.
TEST_F(Lifecycle, AwakeEnableAtOnceStartBeforeFirstUpdate) {
    Probe* p = make("a");
    // The label is set after addComponent, so awake and enable were noted under the default label.
    EXPECT_EQ(journal(), (std::vector<std::string>{"p:awake", "p:enable"}));
    journal().clear();
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "a:update", "a:update"}));
    (void)p;
}

TEST_F(Lifecycle, DisabledComponentWakesButDoesNotStartUntilEnabled) {
    auto* go = engine.createObject("holder");
    go->setActive(false);
    auto* p = go->addComponent<Probe>();
    // The object is still inactive, so nothing has been noted yet and every later entry carries
    // "x", not the default label.
    p->label = "x";
    p->setEnabled(false);
    EXPECT_TRUE(journal().empty()) << "an inactive object does not wake its components";
    go->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"x:awake"}));
    engine.frame(1.0 / 60);
    // The object is active now but the component is not enabled, so a whole frame passes without
    // start.
    EXPECT_EQ(probe::count("x:start"), 0);
    p->setEnabled(true);
    engine.frame(1.0 / 60);
    // The journal was not cleared on the way, so this list also shows that enabling does not wake
    // the component a second time.
    EXPECT_EQ(journal(), (std::vector<std::string>{"x:awake", "x:enable", "x:start", "x:update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Probe* victim = make("v");
    // Taken before the frame because the raw pointer must not be used once the object is gone; the
    // checks after the frame go through this reference and the journal.
    Ref<GameObject> ref = &victim->gameObject();
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawAlive = false;
        void update() override {
            if (!victim) return;
            Engine::current().destroy(victim.get());
            // Read right after the destroy call, in the same update: both the reference and the
            // lookup by name must still reach the object.
            sawAlive = victim.get() != nullptr && Engine::current().find("v") != nullptr;
        }
    };
    auto* killer = engine.createObject("k")->addComponent<Killer>();
    killer->victim = ref;
    engine.frame(1.0 / 60);
    EXPECT_TRUE(killer->sawAlive) << "still referenced and findable until the end of the frame";
    EXPECT_FALSE(ref) << "reads as none after the frame";
    EXPECT_EQ(probe::count("v:destroy"), 1);
    EXPECT_EQ(probe::count("v:disable"), 1);
    EXPECT_EQ(probe::count("v:update"), 1) << "updates that frame, after which it is gone";
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotWakeAgain) {
    Probe* parent = make("parent");
    Probe* child = make("child", &parent->gameObject());
    engine.frame(1.0 / 60);
    // Drops the wake, start and update entries of the first frame, so the next comparisons hold
    // only what switching the parent causes.
    journal().clear();
    parent->gameObject().setActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_EQ(journal(), (std::vector<std::string>{"parent:disable", "child:disable"}));
    journal().clear();
    engine.frame(1.0 / 60);
    EXPECT_TRUE(journal().empty()) << "inactive objects get no updates";
    parent->gameObject().setActive(true);
    // The parent comes before the child here too, and the absence of awake and start entries shows
    // that coming back only enables.
    EXPECT_EQ(journal(), (std::vector<std::string>{"parent:enable", "child:enable"}));
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRepointsReferencesInsideTheTree) {
    GameObject* tmpl = engine.createTemplate("Truck");
    GameObject* wheel = engine.createObject("Wheel", tmpl);
    GameObject* outside = engine.createObject("Outside");
    auto* p = tmpl->addComponent<Probe>();
    p->label = "truck";
    p->target = wheel;
    // One reference into the tree and one out of it, so a single copy shows both rules: the first
    // is re-pointed, the second is kept.
    p->list = {wheel, outside};
    auto* wp = wheel->addComponent<Probe>();
    // Points at a component, not an object, so the copy must find the matching component on the
    // copied wheel.
    p->peer = wp;
    EXPECT_TRUE(journal().empty()) << "templates never wake";

    GameObject* copy = engine.instantiate(*tmpl, Vec3(1, 2, 3), eulerToQuat(Vec3(0, 90, 0)));
    auto* cp = copy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->label, "truck");
    EXPECT_EQ(cp->target.get(), copy->findChild("Wheel"));
    EXPECT_NE(cp->target.get(), wheel);
    EXPECT_EQ(cp->peer.get(), copy->findChild("Wheel")->getComponent<Probe>());
    EXPECT_EQ(cp->list[0].get(), copy->findChild("Wheel"));
    EXPECT_EQ(cp->list[1].get(), outside) << "references outside the copied tree stay as they are";
    EXPECT_NEAR(copy->transform().position().y, 2, 1e-5);
    // Only the root's probe is labelled "truck"; the wheel's keeps the default "p", so one entry
    // means the root's copy woke exactly once.
    EXPECT_EQ(probe::count("truck:awake"), 1) << "the copy wakes inside instantiate";
}

// The frame calls each system's phases in one order, whatever order they were added in.
TEST(FramePipeline, PhasesRunInTheFramesOrderWhateverTheOrderOfAdding) {
    Log::setEcho(false);
    // Declared before the engine so that it is destroyed after it: the recorders owned by the
    // engine keep a pointer to this list.
    std::vector<std::string> calls;
    struct Recorder : EngineSystem {
        std::string name;
        std::vector<std::string>* calls;
        // Notes each phase as "name.phase", so one list shows the order across all systems.
        Recorder(std::string n, std::vector<std::string>* c) : name(std::move(n)), calls(c) {}
        void beginFrame() override { calls->push_back(name + ".begin"); }
        void fixedStep(float) override { calls->push_back(name + ".fixed"); }
        void afterUpdate() override { calls->push_back(name + ".after"); }
        void render() override { calls->push_back(name + ".render"); }
        void endFrame() override { calls->push_back(name + ".end"); }
    };
    Engine engine;
    FrameSystems f;
    // Runs in parallel with names: entry i of both belongs to the same system, so a change to one
    // needs the same change to the other. The order here, audio first and net last, differs on
    // purpose from the order expected of the frame.
    EngineSystem** slots[] = {&f.audio, &f.render,  &f.anim, &f.fx,    &f.physics,
                              &f.ui,    &f.consent, &f.ads,  &f.input, &f.net};
    const char* names[] = {"audio", "render",  "anim", "fx",    "physics",
                           "ui",    "consent", "ads",  "input", "net"};
    for (int i = 0; i < 10; ++i) *slots[i] = engine.addSystem(std::make_unique<Recorder>(names[i], &calls));
    engine.setFrameSystems(f);
    // One fixed step is 0.02 seconds, so this frame holds a single step and each ".fixed" entry is
    // expected once.
    engine.frame(0.02);
    const std::vector<std::string> order = {"net.begin",     "input.begin",   "ads.begin",  "consent.begin",
                                            "ui.begin",      "physics.fixed", "fx.fixed",   "anim.fixed",
                                            "physics.after", "fx.after",      "anim.after", "ui.render",
                                            "render.render", "render.end",    "audio.end"};
    // Keeps only the calls named in the expected order, since a recorder also notes phases that
    // the list leaves out. A listed call made twice would stay in and fail the comparison.
    std::vector<std::string> seen;
    for (const std::string& c : calls)
        if (std::find(order.begin(), order.end(), c) != order.end()) seen.push_back(c);
    EXPECT_EQ(seen, order);
}

TEST(FramePipeline, AMissingSystemIsAClearErrorNotMadeOnFirstUse) {
    Log::setEcho(false);
    Engine engine;
    try {
        engine.frame(1.0 / 60);
        FAIL() << "a frame without systems ran";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("physics"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("installEngineSystems"), std::string::npos) << e.what();
    }
    // Asked after the failed frame, so it also shows that the frame did not create the system on
    // the way.
    EXPECT_EQ(engine.system<PhysicsSystem>(), nullptr);
    // A body in an engine without physics stops the program with the reason, instead of making one.
    EXPECT_DEATH(
        {
            Engine unwired;
            unwired.createObject("Box")->addComponent<Rigidbody>();
        },
        "without physics.*installEngineSystems");
}

TEST_F(Lifecycle, FixedStepsOverTenSecondsOfSixtyFpsFrames) {
    auto* s = engine.createObject("s")->addComponent<probe::Stepper>();
    for (int i = 0; i < 600; ++i) engine.frame(1.0 / 60);
    // 600 frames of 1/60 second make 10 seconds, and at 0.02 seconds a step that is 500 steps.
    EXPECT_EQ(s->steps, 500);
    Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(s->steps, 500) << "no fixed steps while the time scale is 0";
    Time::setTimeScale(2);
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    // 60 frames are one real second, which counts as two at scale 2: 100 more steps on top of the
    // 500.
    EXPECT_EQ(s->steps, 600);
}

TEST_F(Lifecycle, FrameTimeIsCappedAndScaled) {
    struct Reader : Component {
        // No frame time is negative here, so -1 would show that update never ran.
        float seen = -1;
        void update() override { seen = Time::deltaTime(); }
    };
    auto* r = engine.createObject("r")->addComponent<Reader>();
    engine.frame(5.0);
    // A frame of 5 seconds is cut to a third of a second.
    EXPECT_NEAR(r->seen, 1.0f / 3.0f, 1e-6);
    Time::setTimeScale(0.5f);
    engine.frame(0.1);
    // 0.1 is under the cap, so only the scale applies: 0.1 times 0.5 gives 0.05.
    EXPECT_NEAR(r->seen, 0.05f, 1e-6);
}

}  // namespace
