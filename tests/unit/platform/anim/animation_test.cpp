/*
 * Plays clips built in code on a small tree of objects and reads the posed transforms back. The
 * fixture gives the root two opposite clips, one turning the wing from 0 to 90 degrees and one
 * back, so the angle alone tells which clip is running and how far it is. Time moves in frames of
 * 0.1 s, which makes the expected poses easy to work out by hand.
 */
#include <gtest/gtest.h>

#include "app/platform_setup.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Target for animation events, which name an operation as text. The call works only because
// describe() lists the operation and the fixture registers the type.
struct Wings : Component {
    int shadowsOn = 0;
    void ShadowWingsOn() { ++shadowsOn; }
    static void describe(TypeInfo<Wings>& t) { t.op("ShadowWingsOn", &Wings::ShadowWingsOn); }
};

// Track paths are relative to the object that holds the Animation, and an empty path is that
// object itself. The tip moves along x in the first half and along y in the second, so a wrong
// choice of keys shows up on the wrong axis.
AnimationClip wingClip(const std::string& name, float from, float to, bool loop = false) {
    AnimationClip c;
    c.name = name;
    c.length = 1;
    c.loop = loop;
    c.tracks.push_back(AnimationTrack{"WingL", "rotation", {{0, {0, 0, from}}, {1, {0, 0, to}}}});
    c.tracks.push_back(
        AnimationTrack{"WingL/Tip", "position", {{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1, {2, 2, 0}}}});
    c.tracks.push_back(AnimationTrack{"", "scale", {{0, {1, 1, 1}}, {1, {2, 2, 2}}}});
    return c;
}

struct Legacy : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    GameObject* set = nullptr;
    GameObject* wing = nullptr;
    GameObject* tip = nullptr;
    Animation* anim = nullptr;
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        TypeRegistry::global().component<Wings>("Wings");
        set = engine.createObject("WingSet");
        wing = engine.createObject("WingL", set);
        tip = engine.createObject("Tip", wing);
        anim = set->addComponent<Animation>();
        anim->clips = {wingClip("WingsOn", 0, 90), wingClip("WingsOff", 90, 0)};
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    float wingAngle() const { return wing->transform().localEulerAngles().z; }
};

TEST_F(Legacy, PlayByNamePosesTheTreeBetweenKeysAndHoldsTheEnd) {
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("WingsOn"));
    EXPECT_TRUE(anim->isPlaying("WingsOn"));
    // Half of the 1 s clip: the angle is 45, the scale 1.5, and the tip is exactly on its middle
    // key.
    frames(5);
    EXPECT_NEAR(wingAngle(), 45, 0.5f);
    EXPECT_NEAR(tip->transform().localPosition().x, 2, 1e-4f);
    EXPECT_NEAR(tip->transform().localPosition().y, 0, 1e-4f);
    EXPECT_NEAR(set->transform().localScale().x, 1.5f, 1e-4f);
    // At 0.8 s the tip is 0.3 s into the second 0.5 s stretch, so y is 0.3 / 0.5 * 2 = 1.2.
    frames(3);
    EXPECT_NEAR(tip->transform().localPosition().y, 1.2f, 1e-3f);
    frames(5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(wingAngle(), 90, 0.01f);
    frames(5);
    EXPECT_NEAR(wingAngle(), 90, 0.01f);  // held
    anim->Play("WingsOff");
    frames(11);
    EXPECT_NEAR(wingAngle(), 0, 0.01f);
}

TEST_F(Legacy, PlayingAgainRestartsAndAnotherClipTakesOver) {
    anim->Play("WingsOn");
    frames(5);
    anim->Play("WingsOff");
    EXPECT_TRUE(anim->isPlaying("WingsOff"));
    EXPECT_FALSE(anim->isPlaying("WingsOn"));
    EXPECT_NEAR(wingAngle(), 90, 0.01f);  // a new clip starts from its first key at once
    // 0.2 s into the closing clip: 90 - 0.2 * 90 = 72.
    frames(2);
    EXPECT_NEAR(wingAngle(), 72, 0.5f);
}

TEST_F(Legacy, LoopingClipWrapsAndStopHolds) {
    anim->clips.push_back(wingClip("Flap", 0, 40, true));
    anim->Play("Flap");
    // 1.5 s wraps round to 0.5 s, half of the 40 degrees.
    frames(15);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(wingAngle(), 20, 0.5f);
    anim->Stop();
    frames(3);
    EXPECT_NEAR(wingAngle(), 20, 0.5f);
}

TEST_F(Legacy, EventsCallOperationsByNameOnceWhenPassed) {
    auto* wings = set->addComponent<Wings>();
    // 0.55 lies between the fifth frame (0.5 s) and the sixth (0.6 s), so no frame lands on it;
    // the event must fire when time passes over it.
    anim->clips[0].events.push_back(AnimationEvent{0.55f, "ShadowWingsOn"});
    anim->clips[0].events.push_back(AnimationEvent{0.6f, "NoSuchOperation"});
    anim->Play("WingsOn");
    frames(5);
    EXPECT_EQ(wings->shadowsOn, 0);
    frames(1);
    EXPECT_EQ(wings->shadowsOn, 1);
    frames(10);
    EXPECT_EQ(wings->shadowsOn, 1);
    EXPECT_TRUE(Log::contains("NoSuchOperation"));
}

TEST_F(Legacy, UnknownClipsAndMissingChildrenAreReported) {
    EXPECT_FALSE(anim->Play("WingsSideways"));
    EXPECT_TRUE(Log::contains("WingsSideways"));
    EXPECT_FALSE(anim->isPlaying());
    anim->clips[0].tracks[0].path = "WingR";
    anim->Play("WingsOn");
    frames(5);
    EXPECT_TRUE(Log::contains("WingR"));
    EXPECT_NEAR(tip->transform().localPosition().x, 2, 1e-4f);  // the other tracks still play
}

TEST_F(Legacy, PlaysAutomaticallyWhenActivated) {
    auto* other = engine.createObject("Other");
    // Switched off first, so that the clips and the flag are in place before activation starts the
    // clip.
    other->setActive(false);
    auto* a = other->addComponent<Animation>();
    a->clips = {wingClip("Spin", 0, 10)};
    a->playAutomatically = true;
    EXPECT_FALSE(a->isPlaying());
    other->setActive(true);
    EXPECT_TRUE(a->isPlaying("Spin"));
}

}  // namespace
