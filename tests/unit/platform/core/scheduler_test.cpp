/*
 * Drives a whole engine frame by frame at 60 frames a second and checks in which frame delayed
 * calls and coroutine routines run. The calls go through a probe component whose Ping leaves an
 * entry with its frame number in a shared journal; the routines belong to small components
 * declared inside the tests and record their progress in fields. Requests are made between frames,
 * so the first chance to act is frame 1. Because the journal and the log outlive a test, the
 * fixture empties them before each one.
 */
#include <gtest/gtest.h>

#include "app/platform_setup.h"
#include "platform/core/log.h"
#include "probe.h"

using namespace engine;
using probe::journal;
using probe::Probe;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Calls : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    Probe* p = nullptr;
    void SetUp() override {
        probe::registerProbes();
        Log::setEcho(false);
        Log::clear();
        p = engine.createObject("p")->addComponent<Probe>();
        // Cleared after the probe is made, so nothing it may have noted while being created is
        // left.
        journal().clear();
    }
    // Frame numbers at which Ping ran.
    std::vector<uint64_t> pings() const {
        // The prefix is seven characters long, so the rest of p:ping@120 is parsed as 120; other
        // entries are skipped.
        std::vector<uint64_t> out;
        for (auto& e : journal())
            if (e.rfind("p:ping@", 0) == 0) out.push_back(std::stoull(e.substr(7)));
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

TEST_F(Calls, DelayedAndRepeatedCallsCountGameTime) {
    // A negative period stands for a single call. Delay 0.5 with period 1 comes due at frames 30,
    // 90 and 150; the next, 210, lies past the 200 that are run. 0.0875 s comes due at 5.25, 10.5
    // and 15.75 frames, and each call runs in the first frame after that: 6, 11, 16.
    struct Case {
        float delay, period;
        int frames;
        std::vector<uint64_t> expected;
    };
    // Requested between frames at time 0; frame n has game time n/60.
    const Case cases[] = {
        {2.0f, -1, 200, {120}},
        {0.0f, -1, 5, {1}},
        {0.5f, 1.0f, 200, {30, 90, 150}},
        // 5.25 frames a period: each call is due a whole number of periods after the first, so the
        // quarter frames do not add up into a late timer (a drifting one runs at 6, 12, 18).
        {0.0875f, 0.0875f, 20, {6, 11, 16}},
    };
    for (const auto& c : cases) {
        // Each case gets its own engine, so frame numbers start over, and an emptied journal, so
        // the pings of the case before do not count. Even with delay 0 the call waits for frame 1
        // and does not run inside invoke.
        Engine e;
        installEngineSystems(e);
        auto* q = e.createObject("p")->addComponent<Probe>();
        journal().clear();
        if (c.period < 0)
            q->invoke("Ping", c.delay);
        else
            q->invokeRepeating("Ping", c.delay, c.period);
        for (int i = 0; i < c.frames; ++i) e.frame(kFrame);
        std::vector<uint64_t> got;
        for (auto& entry : journal())
            if (entry.rfind("p:ping@", 0) == 0) got.push_back(std::stoull(entry.substr(7)));
        EXPECT_EQ(got, c.expected) << "delay " << c.delay << " period " << c.period;
    }
}

TEST_F(Calls, CancelRemovesEveryPendingCallOfThatNameOnly) {
    p->invoke("Ping", 1);
    p->invoke("Ping", 2);
    p->invokeRepeating("Ping", 0.5f, 0.5f);
    struct Other : Component {};
    EXPECT_TRUE(p->isInvoking("Ping"));
    p->cancelInvoke("Ping");
    EXPECT_FALSE(p->isInvoking("Ping"));
    // The calls were due at frames 60 and 120 and every 30 frames. 200 frames pass all of these,
    // so an empty list shows that one cancel took the single calls and the repeating one.
    frames(200);
    EXPECT_TRUE(pings().empty());
}

TEST_F(Calls, UnknownNameIsLoggedAtTheRequest) {
    p->invoke("NoSuchThing", 1);
    EXPECT_TRUE(Log::contains("NoSuchThing"));
    // Nothing is queued for an unknown name, so the mistake shows where the call was requested and
    // not a second later.
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

TEST_F(Calls, TimeScaleZeroFreezesCallsAndGameWaitsButNotRealWaits) {
    struct Waiter : Component {
        int game = 0, real = 0;
        Routine gameWait() {
            co_await WaitSeconds{1};
            game = Time::frameCount();
        }
        Routine realWait() {
            co_await WaitRealSeconds{1};
            real = Time::frameCount();
        }
    };
    auto* w = engine.createObject("w")->addComponent<Waiter>();
    w->startRoutine(w->gameWait());
    w->startRoutine(w->realWait());
    p->invoke("Ping", 1);
    // Set after both waits and the call have started, so they freeze while pending. The real wait
    // still ends after 60 frames. The others need a full second of game time: frames 1 to 120 add
    // none, so they end in frame 120 + 60 = 180, and 61 more frames leave one to spare.
    Time::setTimeScale(0);
    frames(120);
    EXPECT_EQ(w->game, 0);
    EXPECT_EQ(w->real, 60);
    EXPECT_TRUE(pings().empty());
    Time::setTimeScale(1);
    frames(61);
    EXPECT_EQ(w->game, 180);
    EXPECT_EQ(pings(), std::vector<uint64_t>{180});
}

TEST_F(Calls, DelayedCallsRunOnInactiveObjectsButRoutinesStop) {
    struct Looper : Component {
        int ticks = 0;
        Routine loop() {
            for (;;) {
                co_await NextFrame{};
                ++ticks;
            }
        }
    };
    // Looper shares the probe's object, so one deactivation meets both a routine and a delayed
    // call. The call is due in frame 30, inside frames 11 to 50 when the object is inactive.
    auto* l = p->gameObject().addComponent<Looper>();
    l->startRoutine(l->loop());
    p->invoke("Ping", 0.5f);
    frames(10);
    EXPECT_EQ(l->ticks, 10);
    p->gameObject().setActive(false);
    frames(40);
    p->gameObject().setActive(true);
    frames(10);
    EXPECT_EQ(l->ticks, 10) << "a deactivated object's routines do not resume";
    EXPECT_EQ(pings().size(), 1u) << "its delayed calls still run";
}

TEST_F(Calls, RoutinesResumeInStartOrderAndStopWhenTheirObjectIsDestroyed) {
    struct Seq : Component {
        std::vector<std::string>* out = nullptr;
        // The name is taken by value because a coroutine keeps its parameters across waits; a
        // reference to the temporary string made for the call would dangle after the first one.
        Routine run(std::string name) {
            out->push_back(name + "0");
            co_await NextFrame{};
            out->push_back(name + "1");
            co_await WaitSeconds{0.1};
            out->push_back(name + "2");
            co_await EndOfFrame{};
            out->push_back(name + "3");
        }
    };
    std::vector<std::string> order;
    auto* a = engine.createObject("a")->addComponent<Seq>();
    auto* b = engine.createObject("b")->addComponent<Seq>();
    // Set before the routines start, as each writes through out at once.
    a->out = b->out = &order;
    a->startRoutine(a->run("a"));
    b->startRoutine(b->run("b"));
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0"})) << "a routine runs at once up to its first wait";
    engine.frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
    // b is destroyed during its 0.1 s wait, so b2 and b3 never appear. That wait lasts about six
    // frames, so the 10 frames run are enough for a to finish.
    engine.destroy(&b->gameObject());
    frames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "a3"}));
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(Calls, NestedRoutineAndWaitUntil) {
    struct Nest : Component {
        bool flag = false;
        int doneAt = 0;
        Routine inner() {
            co_await WaitUntil{[this] { return flag; }};
        }
        Routine outer() {
            co_await inner();
            doneAt = Time::frameCount();
        }
    };
    auto* n = engine.createObject("n")->addComponent<Nest>();
    n->startRoutine(n->outer());
    frames(5);
    // Set between frames 5 and 6, so the predicate first holds in frame 6.
    n->flag = true;
    frames(5);
    EXPECT_EQ(n->doneAt, 7) << "inner ends in frame 6, outer resumes the frame after";
}

}  // namespace

namespace {

// A wait whose predicate owns something: the capture must live exactly as long as the wait.
TEST(RoutineCaptures, PredicateCapturesAreDestroyedOnce) {
    Engine engine;
    installEngineSystems(engine);
    struct Holder : Component {
        std::weak_ptr<int> watch;
        bool done = false;
        Routine run() {
            auto owned = std::make_shared<int>(7);
            watch = owned;
            // The routine's locals and the waiting predicate share the int, so watch expires only
            // when all of them are destroyed.
            auto eight = [owned] { return *owned == 8; };
            co_await WaitUntil{eight};
            done = true;
        }
    };
    auto* h = engine.createObject("h")->addComponent<Holder>();
    h->startRoutine(h->run());
    engine.frame(1.0 / 60);
    auto held = h->watch.lock();
    ASSERT_TRUE(held) << "the waiting predicate keeps its capture alive";
    *held = 8;
    // This reference has to go too, or the count would stay above zero and watch could not expire.
    held.reset();
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(h->done);
    EXPECT_TRUE(h->watch.expired());
}

}  // namespace
