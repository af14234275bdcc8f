#include <map>

#include "game/flow/canvas_handler.h"
#include "game/vehicle/RobotCharacter.h"
#include "game/vehicle/RobotOrbitCamera.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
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

}  // namespace
