#include <map>

#include "app/player_bot.h"
#include "game/flow/canvas_handler.h"
#include "game/missions/collision.h"
#include "game/vehicle/RobotCharacter.h"
#include "game/vehicle/RobotOrbitCamera.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "game/hub/StoredKeys.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// On the jet, as the fire mission's hit handler is: every report with the physics step it came in.
struct HitProbe : Component {
    int step = 0;
    std::map<int, std::map<std::string, int>> reports;  // step -> object -> reports
    void fixedUpdate() override { ++step; }
    void onParticleCollision(GameObject& other) override { ++reports[step][other.name()]; }
};

struct Robot : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    GameObject* robot() const { return ch()->robot().fps_Object.get(); }
    float heading() const { return robot()->transform().eulerAngles().y; }
    void getOut() {
        ch()->screens().Play();
        seconds(2.2);
        ch()->robot().ExitVehicle();
        seconds(2.1);
        ASSERT_TRUE(robot()->activeInHierarchy());
    }
};

TEST_F(Robot, JetHitsOnABoxReachAComponentOnTheJetOncePerStepWhileTheStreamKeepsHitting) {
    getOut();
    // A crate in front of the robot, the way it faces, at the cannon's height.
    const Transform& r = robot()->transform();
    GameObject* crate = game->createObject("Crate");
    crate->transform().setPosition(r.position() + r.forward() * 6.0f + Vec3(0, 1.5f, 0));
    crate->addComponent<BoxCollider>()->setSize(Vec3(4, 3, 1));
    GameObject* jet = ch()->robot().water_Object.get();
    auto* probe = jet->addComponent<HitProbe>();

    ch()->robot().Shoot(true);
    ASSERT_TRUE(jet->getComponent<ParticleSystem>()->isEmitting());
    // Spraying: the jet hisses and the muzzle flashes with each pulse of the spraying pose.
    int flashes = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        flashes += robot()->getComponent<RobotCharacter>()->Flash->activeSelf();
    }
    EXPECT_TRUE(jet->getComponent<AudioSource>()->isPlaying());
    EXPECT_GT(flashes, 0);
    EXPECT_LT(flashes, 60);
    const int last = probe->step;
    int first = 0;
    for (auto& [step, objects] : probe->reports)
        if (objects.count("Crate")) {
            first = step;
            break;
        }
    ASSERT_GT(first, 0) << "the stream reaches the crate";
    EXPECT_LT(first, 25) << "six metres at the jet's speed take well under half a second";
    for (int s = first; s <= last - 1; ++s) {
        ASSERT_TRUE(probe->reports.count(s)) << "no report in step " << s;
        EXPECT_EQ(probe->reports[s]["Crate"], 1) << "step " << s;
        for (auto& [name, n] : probe->reports[s]) EXPECT_EQ(n, 1) << name << " in step " << s;
    }
    EXPECT_GT(jet->getComponent<ParticleSystem>()->hitCount(*crate), 0);

    // Off again: the reports stop once the last droplets have landed.
    ch()->robot().Shoot(false);
    seconds(2);
    EXPECT_FALSE(jet->getComponent<AudioSource>()->isPlaying());
    const int quiet = probe->step;
    seconds(1);
    for (int s = quiet; s <= probe->step; ++s) EXPECT_FALSE(probe->reports.count(s)) << "step " << s;
}

TEST_F(Robot, AimedAFullSideStickTurnsOneDegreeAStepWhileItSwingsTowardsTheCamerasYaw) {
    getOut();
    ch()->robot().AimStraight();
    ASSERT_TRUE(ch()->robot().Aimed);
    seconds(1);
    const auto* rig = ch()->robot().freeCam->getComponent<RobotOrbitCamera>();
    const float camYaw = quatToEuler(rig->CamYRotation).y;
    EXPECT_NEAR(heading(), camYaw, 0.1f) << "standing aimed, it faces the view";
    EXPECT_EQ(rig->X_Smooth, 0.5f) << "aimed, the look is halved";

    Input::setAxisOverride(axes::kHorizontalForMan, 1);
    // Frames of exactly one physics step: the step turns 1 degree, then the frame swings the robot a
    // fifth of the way back (10 a second over 0.02 s).
    for (int i = 0; i < 5; ++i) {
        const float before = heading();
        game->frame(Time::kFixedStep);
        const float turned = before + 1;
        EXPECT_NEAR(heading(), turned + (camYaw - turned) * 0.2f, 0.02f) << "frame " << i;
    }
    EXPECT_NEAR(robot()->getComponent<Animator>()->getFloat("Turn"), 1, 0.2f);

    // Not aimed, the same stick turns it towards the stick's direction at its own rate.
    ch()->robot().AimStraight();
    seconds(1);
    EXPECT_FALSE(robot()->getComponent<RobotCharacter>()->lookatbool);
    EXPECT_EQ(rig->X_Smooth, 1);
    EXPECT_GT(std::abs(heading() - camYaw), 45);
}

TEST_F(Robot, FireSpraysWhileHeldOrTogglesAsTheOptionSaysAndRunningWaterStopsWhenTheRobotGetsIn) {
    getOut();
    auto* water = ch()->robot().water_Object->getComponent<ParticleSystem>();
    auto* input = game->system<InputSystem>();
    auto hold = [&](Key key, bool down) {
        input->keyEvent(key, down);
        frames(2);
    };
    // Held, by its key and by the gamepad's right trigger (which reaches the same FIRE control).
    hold(Key::K, true);
    EXPECT_TRUE(water->emissionEnabled);
    EXPECT_TRUE(ch()->robot().Aimed);
    hold(Key::K, false);
    EXPECT_FALSE(water->emissionEnabled);
    EXPECT_FALSE(ch()->robot().Aimed);
    input->padAxis(PadAxis::TriggerRight, 1);
    frames(2);
    EXPECT_TRUE(water->emissionEnabled);
    input->padAxis(PadAxis::TriggerRight, 0);
    frames(2);
    EXPECT_FALSE(water->emissionEnabled);

    // Toggled: a press turns it on, the next off; pausing and getting back in stop it too.
    StoredKeys::FireToggle.write(1);
    auto tap = [&] {
        hold(Key::K, true);
        hold(Key::K, false);
    };
    tap();
    EXPECT_TRUE(water->emissionEnabled) << "on after the key is let go";
    EXPECT_TRUE(ch()->robot().Aimed);
    tap();
    EXPECT_FALSE(water->emissionEnabled);
    tap();
    water->emissionEnabled = false;  // a mission's end turns it off behind the control's back
    tap();
    EXPECT_TRUE(water->emissionEnabled) << "the next press turns it on, not off";
    Time::setTimeScale(0);
    frames(1);
    Time::setTimeScale(1);
    EXPECT_FALSE(water->emissionEnabled) << "pausing stops it";
    EXPECT_FALSE(ch()->robot().Aimed);
    tap();
    ASSERT_TRUE(water->emissionEnabled);
    ch()->robot().ExitVehicle();
    seconds(2.1);
    ASSERT_FALSE(robot()->activeInHierarchy());
    EXPECT_FALSE(water->emissionEnabled) << "nothing sprays from a robot back in the truck";
}

// On the jet: the steps in which its stream struck `target`, and where on average it struck.
struct StrikeProbe : Component {
    GameObject* target = nullptr;
    int steps = 0, strikes = 0;
    Vec3 struck{0};  // the sum of each step's first strike point
    void fixedUpdate() override { ++steps; }
    void onParticleCollision(GameObject& other) override {
        if (&other != target) return;
        ++strikes;
        for (const ParticleSystem::Hit& h : gameObject().getComponent<ParticleSystem>()->lastHits())
            if (h.object == target) struck += h.point;
    }
    void restart(GameObject* on) {
        target = on;
        steps = strikes = 0;
        struck = Vec3(0);
    }
    Vec3 meanStrike() const { return struck / static_cast<float>(std::max(strikes, 1)); }
};

struct FireJet : Robot, testing::WithParamInterface<int> {};

// The robot stands in front of each fire of the mission at a gap from the fire's box (0.5 m: the
// barrel reaches into it), the crosshair goes onto the fire, and the jet sprays: its stream strikes
// the fire in nearly every step and, from 1.5 m on, lands where the crosshair is.
TEST_P(FireJet, TheStreamLandsOnTheCrosshairsFireFromArmsLengthToFullReach) {
    getOut();
    ch()->missions().Mission_Assign_Fn(GetParam() - 1);
    ch()->missions().GO();
    frames(2);
    GameObject* man = robot();
    auto* body = man->getComponent<Rigidbody>();
    GameObject* jet = ch()->robot().water_Object.get();
    auto* probe = jet->addComponent<StrikeProbe>();
    PlayerBot bot(
        *game,
        [](const std::string& axis, float v) {
            Input::setAxisOverride(axis, v);
            return std::string();
        },
        [this] { frames(1); }, 1.0 / 60);
    int fires = 0;
    for (GameObject* fire : {game->find("Mission" + std::to_string(GetParam()) + "/Fire1"),
                             game->find("Mission" + std::to_string(GetParam()) + "/Fire2"),
                             game->find("Mission" + std::to_string(GetParam()) + "/Fire3"),
                             game->find("Mission" + std::to_string(GetParam()) + "/Fire4")}) {
        if (!fire) continue;
        ++fires;
        const float halfSize = fire->getComponent<BoxCollider>()->size().x / 2;
        const Vec3 out = fire->parent()->transform().forward();  // the site's front
        const float facing = glm::degrees(std::atan2(-out.x, -out.z));
        for (float gap : {0.5f, 1.5f, 3.0f, 5.0f, 10.0f, 18.0f}) {
            SCOPED_TRACE(testing::Message() << fire->name() << " from " << gap << " m");
            if (ch()->robot().Aimed) ch()->robot().AimStraight();
            Vec3 at = fire->transform().position() + out * (halfSize + gap);
            at.y = man->transform().position().y;
            body->setPosition(at);
            body->setVelocity(Vec3(0));
            man->transform().setPositionAndRotation(at, angleAxis(facing, kUp));
            ch()->robot().freeCam->getComponent<RobotOrbitCamera>()->lookAlong(facing);
            seconds(0.5);
            ch()->robot().AimStraight();
            frames(1);
            ASSERT_EQ(bot.aim(*fire), "");
            ch()->robot().Shoot(true);
            seconds(1.2);  // the first droplets reach even the farthest fire
            const Transform& eye = Camera::main()->transform();
            RaycastHit crosshair;
            ASSERT_TRUE(Physics::raycast(eye.position(), eye.forward(), crosshair, 60));
            collision::instance->resetLevels();  // no fire goes out while it is measured
            probe->restart(fire);
            seconds(0.75);
            ch()->robot().Shoot(false);
            probe->target = nullptr;
            collision::instance->resetLevels();
            EXPECT_GE(probe->strikes * 10, probe->steps * 9)
                << probe->strikes << " of " << probe->steps << " steps the stream struck the fire";
            if (gap >= 1.5f) {
                EXPECT_LT(glm::length(probe->meanStrike() - crosshair.point), 0.3f);
            }
            seconds(1.5);  // the last droplets land
        }
    }
    EXPECT_GE(fires, 1);
}

INSTANTIATE_TEST_SUITE_P(FireMissions, FireJet, testing::Values(1, 3, 5, 6, 8, 9, 11, 12));

}  // namespace

// The swap is scheduled by each call, not by the screen: two before the first swap take the driver
// out and straight back in, whatever stops a player pressing twice.
TEST_F(Robot, TwoCallsBeforeTheSwapGetTheDriverOutAndBackIn) {
    ch()->screens().Play();
    seconds(2.2);
    ch()->robot().ExitVehicle();
    seconds(0.5);
    ch()->robot().ExitVehicle();
    seconds(0.65);
    EXPECT_TRUE(robot()->activeInHierarchy()) << "out at 1.1 s";
    seconds(0.5);
    EXPECT_FALSE(robot()->activeInHierarchy()) << "back in at 1.6 s";
}
