/*
 * Runs the world behaviours inside the gameplay scene: police lights and sirens, props that come
 * loose on impact, view distances by layer, spinning trees, thrusters, a colour toggle and the
 * bounds that hold the truck in. Tests use objects the scene already holds or build their own, and
 * inactive() lets them set fields before the waking code runs. Time advances through the fixture's
 * frames() and seconds() or through game->frame() with a chosen length. Waits such as 1.1 s leave
 * a little room over the one-second delay they cover.
 */
#include <gtest/gtest.h>

#include "game/flow/canvas_handler.h"
#include "game/world/LimitRenderDistance.h"
#include "game/world/Spin.h"
#include "game/world/UnfreezeManager.h"
#include "game/world/UnfreezeOnCollision.h"
#include "game/world/green.h"
#include "game/world/policeSirens.h"
#include "game/world/turbines.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/fx/lens_flare.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct WorldScene : game_test::GameplayScene {
    // Reads the static instance on each call, so no pointer is kept that a scene load could leave
    // stale.
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    // The result of find() is used unchecked, so the index must name a police car that is in the
    // scene.
    policeSirens* police(int i) const {
        return game->find("PoliceCars/Police" + std::to_string(i))->getComponent<policeSirens>();
    }
    // A new object whose components wake once it is activated with its fields set.
    GameObject* inactive(const char* name) {
        GameObject* o = game->createObject(name);
        o->setActive(false);
        return o;
    }
};

TEST_F(WorldScene, PoliceLightsBlinkInOppositePhaseAndTheSirenSoundsInTheCity) {
    policeSirens* car = police(0);
    ASSERT_TRUE(car);
    ASSERT_EQ(car->Sirens.size(), 2u);
    LensFlare* red = car->Sirens[0].get();
    LensFlare* blue = car->Sirens[1].get();
    AudioSource* siren = car->sirenAudio.get();
    ASSERT_TRUE(siren);
    EXPECT_EQ(game->activeSceneName(), policeSirens::kCityScene);
    seconds(1.1);
    EXPECT_TRUE(siren->isPlaying()) << "a second after waking, in the city scene";

    int flips = 0;
    float last = red->brightness;
    for (int frame = 0; frame < 120; ++frame) {  // 2 s
        frames(1);
        // The sum of 3 proves the opposite phase: two lights lit or dark together would give a
        // different total. It also means that watching red alone is enough to count the flips.
        EXPECT_FLOAT_EQ(red->brightness + blue->brightness, 3) << "one lit, one dark";
        if (red->brightness != last) ++flips;
        last = red->brightness;
    }
    // At 60 frames a second 0.2 s is 12 frames, so 120 frames hold at most 10 flips. If a flip
    // slips to the following frame the period is 13 frames and 9 fit, hence a range instead of an
    // exact count.
    EXPECT_GE(flips, 8) << "about every 0.2 s";
    EXPECT_LE(flips, 10);
}

TEST_F(WorldScene, TheSirenSwitches) {
    policeSirens* car = police(1);
    AudioSource* siren = car->sirenAudio.get();
    seconds(1.1);
    // AlarmOff() silences the sound alone, whereas AlarmSet() below stops the lights and the sound
    // together.
    car->AlarmOff();
    EXPECT_FALSE(siren->isPlaying());
    EXPECT_TRUE(car->moop_enabled) << "the lights go on";
    car->AlarmOn();  // the sound comes back a second later
    seconds(1.1);
    EXPECT_TRUE(siren->isPlaying());

    car->AlarmSet();  // running -> stopped: lights' objects off, silent
    EXPECT_FALSE(car->moop_enabled);
    EXPECT_FALSE(siren->isPlaying());
    EXPECT_FALSE(car->Sirens[0]->gameObject().activeSelf());
    // The later wait of 1.1 s would cover about five flips if the lights were still blinking, so
    // an unchanged brightness shows that the blinking has stopped.
    const float held = car->Sirens[0]->brightness;
    car->AlarmOn();
    car->AlarmOff();
    seconds(1.1);
    EXPECT_FALSE(siren->isPlaying()) << "AlarmOn and AlarmOff change nothing while stopped";
    EXPECT_EQ(car->Sirens[0]->brightness, held);
    car->AlarmSet();
    EXPECT_TRUE(car->Sirens[0]->gameObject().activeSelf());
    seconds(1.1);
    EXPECT_TRUE(siren->isPlaying());

    // Unlike AlarmSet(), this turns off the light components and leaves their objects alone, and
    // on the way back the sound starts without the one-second delay.
    car->ToggleSirens();
    EXPECT_FALSE(car->moop_enabled);
    EXPECT_FALSE(car->Sirens[1]->enabled());
    car->ToggleSirens();
    EXPECT_TRUE(car->Sirens[1]->enabled());
    EXPECT_TRUE(siren->isPlaying()) << "at once";

    GameObject* bare = game->createObject("NoLights");
    bare->addComponent<policeSirens>();
    frames(30);  // a vehicle with no lights does nothing each frame
}

TEST_F(WorldScene, OutsideTheCityTheSirenIsSilent) {
    game->loadScene(0);
    frames(1);  // the load happens at the end of the frame
    // Guards the premise: if the city were still the active scene, the silence checked below would
    // prove nothing.
    ASSERT_NE(game->activeSceneName(), policeSirens::kCityScene);
    GameObject* car = inactive("Police");
    auto* sound = car->addComponent<AudioSource>();
    sound->setClip("siren");
    car->addComponent<policeSirens>();
    // Activation wakes the siren component with the clip already set. The checks follow without a
    // frame in between, so the scene is still the start scene.
    car->setActive(true);
    // Silenced when it wakes (the start scene moves on to the city a few frames later).
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(sound->enabled());
}

TEST_F(WorldScene, PropsAreHiddenUntilPlayAndFrozenUntilTheTruckHitsThem) {
    auto* manager = UnfreezeManager::Instance.get();
    ASSERT_TRUE(manager);
    ASSERT_FALSE(manager->UnfreezeRigidbodies.empty());
    UnfreezeOnCollision* crate = manager->UnfreezeRigidbodies[0].get();
    Rigidbody* body = crate->SelfRigidbody.get();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->mass(), UnfreezeManager::kPropMass);
    EXPECT_FALSE(crate->SelfRenderer->enabled()) << "hidden behind the main menu";
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(body->useGravity());

    // Something that is not the player knocks it: it stays.
    GameObject* ball = game->createObject("Ball");
    // The ball starts 3 above the crate. At ordinary gravity that fall takes under 0.8 s, so the
    // 1.5 s below covers the hit.
    ball->transform().setPosition(crate->transform().position() + Vec3(0, 3, 0));
    ball->addComponent<SphereCollider>();
    ball->addComponent<Rigidbody>()->setMass(50);
    seconds(1.5);
    EXPECT_FALSE(crate->HasTriggered);

    // The renderers stay off until play begins, and the wait gives the start time to finish before
    // they are checked.
    ch()->screens().Play();
    seconds(2.1);
    for (auto& p : manager->UnfreezeRigidbodies)
        EXPECT_TRUE(p->SelfRenderer->enabled()) << p->gameObject().name();
    // Put the crate in the truck's way and drive into it.
    const Vec3 ahead = ch()->scene().Player->transform().position() + ch()->scene().Player->transform().forward() * 12.0f;
    crate->transform().setPosition(Vec3(ahead.x, 0.62f, ahead.z));
    Input::setAxisOverride("Vertical", 1);
    seconds(3);
    // The override would otherwise hold the throttle open for the rest of this test and beyond it.
    Input::clearAxisOverrides();
    EXPECT_TRUE(crate->HasTriggered);
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
    EXPECT_GT(glm::length(crate->transform().position() - Vec3(ahead.x, 0.62f, ahead.z)), 0.5f)
        << "it tumbles";

    // Disabled and enabled again: back, frozen, where it woke.
    crate->gameObject().setActive(false);
    crate->gameObject().setActive(true);
    EXPECT_FALSE(crate->HasTriggered);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
    // SpawnPosition is where the crate first woke, so the reset undoes both the tumble and the
    // move into the truck's way made above.
    EXPECT_EQ(crate->transform().position(), crate->SpawnPosition);
}

TEST_F(WorldScene, AnUntouchedPropOutOfSightLeavesPhysics) {
    UnfreezeOnCollision* prop = UnfreezeManager::Instance->UnfreezeRigidbodies.back().get();
    // Props are hidden before play, so this one is shown first. The visibility callbacks are then
    // called by hand, which makes the result independent of where the cameras look.
    prop->Show();
    prop->onBecameInvisible();
    EXPECT_FALSE(prop->SelfCollider->enabled());
    EXPECT_TRUE(prop->SelfRigidbody->isKinematic());
    EXPECT_FALSE(prop->SelfRigidbody->detectCollisions());
    prop->onBecameVisible();
    EXPECT_TRUE(prop->SelfCollider->enabled());
    EXPECT_FALSE(prop->SelfRigidbody->isKinematic());
}

TEST_F(WorldScene, LayerDistancesSkipNamesThatAreNoLayer) {
    GameObject* eye = inactive("Eye");
    auto* camera = eye->addComponent<Camera>();
    auto* limit = eye->addComponent<LimitRenderDistance>();
    // Props is layer 10 and City layer 8, as the checks below show. The entries are applied in
    // order, so layer 10 first gets 90 and then 120.
    limit->RenderLimitData = {{"Props", 90}, {"", 10}, {"Nope", 20}, {"City", 400}, {"Props", 120}};
    eye->setActive(true);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[10], 120) << "a later entry wins";
    EXPECT_FLOAT_EQ(camera->layerCullDistances[8], 400);
    // A name that matches no layer must not fall back to the first one, so layer 0 keeps its 0.
    EXPECT_FLOAT_EQ(camera->layerCullDistances[0], 0);
    EXPECT_TRUE(Log::contains("skips 'Nope'"));

    GameObject* blind = inactive("Blind");
    // There is no Camera on this object, so the component has nothing to set and reports that
    // instead.
    blind->addComponent<LimitRenderDistance>();
    blind->setActive(true);
    EXPECT_TRUE(Log::contains("LimitRenderDistance was not attached to a camera!"));

    GameObject* main = game->find("MainCamera/Pivot/Camera");
    EXPECT_FLOAT_EQ(main->getComponent<Camera>()->layerCullDistances[10], 220)
        << "the driving camera's props";
}

// A spinning tree of nothing but renderers is left as it is while no view can see it, beyond a
// camera's reach or behind it; once one can (here because it was moved), it has turned as far as one
// in sight all along. A tree that holds more than renderers turns wherever it is.
TEST_F(WorldScene, SpinsNoViewCanSeeAreMadeUpOnceOneCan) {
    // All trees start with the same 90 degree roll and the same speed, so their rotations can be
    // compared directly however far apart they stand. The mesh sits on a child, which means
    // visibility has to be judged from the whole tree and not from the top object.
    auto spinner = [&](const char* name, Vec3 at, bool collider = false) {
        GameObject* top = inactive(name);
        top->transform().setPosition(at);
        top->transform().setEulerAngles({0, 0, 90});
        top->addComponent<Spin>()->degreesPerSecond = 100;
        GameObject* part = game->createObject("Part", top);
        part->transform().setLocalPosition({0.5f, 0, 0});
        part->transform().setLocalScale({1, 0.1f, 2});
        part->addComponent<MeshRenderer>();
        if (collider) part->addComponent<BoxCollider>();
        top->setActive(true);
        return &top->transform();
    };
    auto eye = [&](const char* name, Vec3 at, float yaw) {
        GameObject* o = game->createObject(name);
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, yaw, 0});
        return o->addComponent<Camera>();
    };
    // Far from the city and its cameras: one in sight of its own camera, one a kilometre and more away.
    eye("Watching", {-5000, 0, -5000}, 0);
    // Seen is 10 units in front of the watching camera, which looks along +z. Away is 2000 units
    // to the side, and Held is farther still but has a collider.
    Transform* seen = spinner("Seen", {-5000, 0, -4990});
    Transform* away = spinner("Away", {-3000, 0, -5000});
    Transform* held = spinner("Held", {-3000, 0, -3000}, true);
    const Quat start = away->rotation();
    frames(20);
    // A quaternion and its negative are the same rotation, hence the absolute value. The margin of
    // 1e-6 allows about 0.16 degrees of difference.
    auto alike = [](const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; };
    // 20 frames are a third of a second, which at 100 degrees a second is 33.3 degrees. The turn
    // is multiplied on the left, so it goes about the world's up axis and not the tree's rolled
    // one.
    EXPECT_TRUE(alike(seen->rotation(), angleAxis(100 / 3.0f, kUp) * start)) << "100 degrees a second";
    EXPECT_EQ(away->rotation(), start) << "beyond every camera's reach";
    EXPECT_FALSE(alike(held->rotation(), start)) << "a collider below keeps it turning";

    // The camera stands 10 units on the -z side of the tree and is turned by 180 degrees, so it
    // looks away from it.
    Camera* near = eye("Near", away->position() + Vec3(0, 0, -10), 180);
    // 250 frames are about 4.17 s, or 417 degrees, which is more than the 360 of a full turn.
    frames(250);  // long enough to owe more than a whole turn
    EXPECT_EQ(away->rotation(), start) << "within reach, behind the camera";
    away->setPosition(near->transform().position() + Vec3(0, 0, -10));  // now in front of it
    frames(1);
    // Both trees have now had 271 frames, about 452 degrees, or 92 past a full turn. Away has to
    // make up all of it in the single frame since it came into view.
    EXPECT_TRUE(alike(away->rotation(), seen->rotation()));
}

TEST_F(WorldScene, ThrustersFadeAndTheColourToggleFlips) {
    GameObject* jet = inactive("Jet");
    GameObject* flame = game->createObject("Flame", jet);
    auto* emitter = flame->addComponent<ParticleSystem>();
    // The flame begins switched off, so finding it active later shows that starto() turned it on.
    flame->setActive(false);
    auto* thruster = jet->addComponent<turbines>();
    thruster->r = emitter;
    thruster->speed = 4;
    jet->setActive(true);
    thruster->starto();
    EXPECT_TRUE(flame->activeSelf());
    // Each frame adds speed * time, 4 * 0.2 = 0.8. The limit is tested before adding, so 0.8 still
    // grows to 1.6 and the third frame adds nothing.
    game->frame(0.2);
    EXPECT_NEAR(thruster->col, 0.8f, 1e-5);
    game->frame(0.2);
    EXPECT_NEAR(thruster->col, 1.6f, 1e-5) << "one step may pass 1";
    game->frame(0.2);
    EXPECT_NEAR(thruster->col, 1.6f, 1e-5);
    // The value goes into the particle colour's alpha as it is, without being cut to 1.
    EXPECT_NEAR(emitter->startColor.a, 1.6f, 1e-5);

    GameObject* button = game->createObject("Toggle");
    auto* image = button->addComponent<UiImage>();
    image->color = Color{0, 1, 0, 1};
    auto* toggle = button->addComponent<green>();
    toggle->changecolor();
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
    toggle->changecolor();
    EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
}

}  // namespace

namespace {

TEST_F(WorldScene, NoTruckLeavesTheCity) {
    Prefs::setInt("Tutorial", 1);
    ch()->screens().Play();
    seconds(2.1);
    GameObject* truck = ch()->scene().Player.get();
    Rigidbody* body = truck->getComponent<Rigidbody>();
    struct Case {
        Vec3 from, velocity;
    };
    // Each case starts inside the bounds and heads outward fast enough to leave within 3 s if
    // nothing held it: 640 + 70 * 3 = 850 is well past 705. The diagonal case aims at a corner,
    // where 600 + 40 * 3 = 720 and -400 - 40 * 3 = -520 would pass both limits.
    const Case cases[] = {{{640, 30, 200}, {70, 0, 0}},
                          {{-640, 30, 200}, {-70, 0, 0}},
                          {{0, 60, 850}, {0, 0, 70}},
                          {{0, 60, -440}, {0, 0, -70}},
                          {{600, 2, -400}, {40, 0, -40}},
                          {{0, 560, 200}, {0, 70, 0}}};
    for (const Case& c : cases) {
        // The same truck serves all cases, so position and velocity are both overwritten before
        // each run.
        truck->transform().setPosition(c.from);
        body->setVelocity(c.velocity);
        seconds(3);
        const Vec3 at = truck->transform().position();
        // The bounds are read once, after the 3 s, so what counts is where the truck ends up and
        // not its path.
        EXPECT_LT(std::abs(at.x), 705) << at.x;
        EXPECT_GT(at.z, -505) << at.z;
        EXPECT_LT(at.z, 905) << at.z;
        EXPECT_GT(at.y, -20) << "no fall through the ground";
        EXPECT_LT(at.y, 595) << "no climb over the walls";
    }
}

}  // namespace
