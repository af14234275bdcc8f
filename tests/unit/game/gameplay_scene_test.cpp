/*
 * Plays the gameplay scene through its menus, driving, flight, pause, cameras, saved settings and
 * lake respawn, and checks the state the player would notice. The fixture reaches everything
 * through the canvas_handler instance, and most tests call play() first because no truck exists
 * until then. Input comes from axis overrides and injected keys, while within() lets the
 * simulation run until a condition holds. The last tests repeat the drive, flight and turn for
 * each truck, chosen through a stored setting.
 */
#include "game/cameras/CamRotateAround.h"
#include "game/cameras/RCC_Camera.h"
#include "game/flow/canvas_handler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/layers.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphics.h"
#include "platform/ui/minimap.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// The accessors look everything up at each call and keep no pointers, so they stay usable after
// the game is quit and launched again. Those that go through truck() need play() to have run.
struct Gameplay : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    GameObject* truck() const { return ch()->scene().Player.get(); }
    ControlsSwitcher* cs() const { return ch()->scene().CS.get(); }
    Rigidbody* body() const { return truck()->getComponent<Rigidbody>(); }
    float speed() const { return glm::length(body()->velocity()); }
    Vec3 at() const { return truck()->transform().position(); }
    std::string cash(const Ref<UiText>& label) const { return label->text(); }
    void play() {
        ch()->screens().Play();
        seconds(2.1);
    }
    // Runs until the condition holds or the time is up; false when it never held.
    bool within(double s, const std::function<bool()>& condition) {
        // Counts 60 frames to the second, so within(4, ...) runs at most 240. The condition is
        // tested before each frame and once more after the last, so one that already holds costs
        // no frame.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
};

TEST_F(Gameplay, OpensAtTheMainMenuWithTheStartingCoins) {
    ASSERT_TRUE(ch());
    EXPECT_TRUE(ch()->scene().MainMenuPanel->activeInHierarchy());
    EXPECT_FALSE(ch()->scene().GamePlay->activeInHierarchy());
    EXPECT_EQ(cash(ch()->coins().CashText), "10");
    EXPECT_EQ(cash(ch()->coins().CashTextGamePlay), "10");
    EXPECT_TRUE(ch()->options().SoundOnPng->activeInHierarchy());
    EXPECT_FALSE(ch()->scene().Player);
    EXPECT_EQ(ch()->truck().Player_to_creat.size(), 5u);
    for (auto& t : ch()->truck().Player_to_creat) EXPECT_EQ(t->getComponent<ControlsSwitcher>()->Wings.size(), 6u);
}

TEST_F(Gameplay, TheNewTruckIsHandedToTheChaseOrbitAndMiniMapThatPauseHides) {
    ASSERT_TRUE(ch()->truck().CameraOrbit && ch()->truck().MiniMapView && ch()->screens().MiniMapDisplay) << "bound by the scene";
    EXPECT_FALSE(ch()->screens().MiniMapDisplay->enabled()) << "the menu hides the map";
    play();
    ASSERT_TRUE(truck());
    EXPECT_EQ(ch()->scene().MainCamera->getComponent<RCC_Camera>()->playerCar.get(), truck());
    EXPECT_EQ(ch()->truck().CameraOrbit->Target.get(), truck());
    EXPECT_EQ(ch()->truck().MiniMapView->target.get(), truck());
    // Turned on by hand so that the pause check below starts from a visible map.
    ch()->screens().ShowMiniMap();
    EXPECT_TRUE(ch()->screens().MiniMapDisplay->enabled());
    ch()->screens().Pause_Resume();
    EXPECT_FALSE(ch()->screens().MiniMapDisplay->enabled());
}

TEST_F(Gameplay, DrivesOffTheSpawnMarkerPastTenAndPicksUpACoin) {
    play();
    ASSERT_TRUE(truck());
    EXPECT_TRUE(ch()->scene().GamePlay->activeInHierarchy());
    EXPECT_NEAR(at().x, 0, 0.05f);
    EXPECT_NEAR(at().z, -60, 0.05f);
    EXPECT_EQ(cs()->currentControl, ControlsSwitcher::Control::Car);
    Input::setAxisOverride("Vertical", 1);
    EXPECT_TRUE(within(4, [&] { return speed() > 10; }));
    // The truck starts at z = -60, so this is a run of 32 m. The coin adds 25 to the starting 10,
    // hence 35.
    EXPECT_TRUE(within(4, [&] { return at().z > -28; }));  // through the first coin on the boulevard
    EXPECT_EQ(cash(ch()->coins().CashTextGamePlay), "35");
    EXPECT_EQ(cash(ch()->coins().CashText), "35");
    EXPECT_LT(std::abs(at().x), 1.0f) << "a straight run stays on the boulevard";
}

TEST_F(Gameplay, OpensItsWingsTakesOffClimbsLevelsAndLandsItsModel) {
    play();
    ch()->truck().Fly();
    frames(1);
    EXPECT_TRUE(cs()->IsFly);
    EXPECT_TRUE(ch()->truck().SelectedFly->activeSelf());
    EXPECT_FALSE(ch()->robot().robotButton->activeSelf());
    // The wings open at once, but the change to Aeroplane also needs speed: after 1.2 s at rest
    // the truck is still a Car, and it changes only once it is driven below.
    seconds(1.2);
    EXPECT_EQ(cs()->currentControl, ControlsSwitcher::Control::Car) << "standing still keeps the wheels";
    EXPECT_TRUE(cs()->ShadowWings->activeSelf());

    Input::setAxisOverride("Vertical", 1);
    ASSERT_TRUE(within(5, [&] { return cs()->currentControl == ControlsSwitcher::Control::Aeroplane; }));
    EXPECT_TRUE(Log::contains("Car Changing To Aeroplane!"));
    EXPECT_TRUE(ch()->truck().BoosterBtn->activeInHierarchy());
    auto* input = truck()->getComponent<FlightInput>();
    auto* model = truck()->getComponent<FlightModel>();
    frames(2);
    EXPECT_FLOAT_EQ(input->Throttle, 1);
    // A negative pitch input raises the nose, so the stick pushed up has to arrive here with its
    // sign turned.
    EXPECT_LT(model->pitchInput(), 0) << "stick up is nose up";
    EXPECT_TRUE(within(12, [&] { return at().y > 15; })) << "climbs with the stick pushed up";
    EXPECT_FALSE(cs()->OnGround);

    Input::setAxisOverride("Vertical", 0);
    seconds(5);
    EXPECT_NEAR(model->pitchAngle(), 0, 0.1f) << "levels itself with the stick centred";
    EXPECT_NEAR(model->rollAngle(), 0, 0.1f);
    EXPECT_EQ(cs()->currentControl, ControlsSwitcher::Control::Aeroplane);

    // Read before the booster starts, as the base that the boosted power must exceed. The bar
    // drains below 0.8 in 2 s of boost and is back above 0.9 after 2.5 s without it.
    float power = model->maxEnginePower();
    ch()->truck().Booster(true);
    seconds(2);
    EXPECT_LT(ch()->truck().BoostImg->fillAmount(), 0.8f);
    EXPECT_GT(model->maxEnginePower(), power);
    EXPECT_TRUE(cs()->UseExtrnalBoost);
    ch()->truck().Booster(false);
    seconds(2.5);
    EXPECT_GT(ch()->truck().BoostImg->fillAmount(), 0.9f);
    EXPECT_FALSE(cs()->UseExtrnalBoost);

    // The same call toggles the wings. Going back to Car needs neither speed nor ground, so one
    // frame is enough even in the air.
    ch()->truck().Fly();  // wings in, high above the city
    frames(1);
    EXPECT_EQ(cs()->currentControl, ControlsSwitcher::Control::Car);
    EXPECT_TRUE(Log::contains("Aeroplane Changing To Car!"));
    EXPECT_FALSE(ch()->truck().BoosterBtn->activeInHierarchy());
    EXPECT_TRUE(within(15, [&] { return cs()->OnGround; })) << "falls back onto the district";
}

TEST_F(Gameplay, PauseMutesAndStopsTimeAndTheBackKeyResumes) {
    play();
    ch()->screens().Pause_Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    Vec3 before = at();
    // Frames still run while the time scale is 0, so the position can be compared exactly, and the
    // Escape key below is still handled.
    frames(30);
    EXPECT_EQ(at(), before);
    Input::injectKeyDown(Key::Escape);
    frames(2);
    EXPECT_FALSE(ch()->screens().Pause_Panel->activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(Gameplay, TheChaseCameraFollowsTheCreatedTruck) {
    play();
    auto* chase = ch()->scene().MainCamera->getComponent<RCC_Camera>();
    EXPECT_EQ(chase->playerCar.get(), truck());
    Input::setAxisOverride("Vertical", 1);
    seconds(3);
    Vec3 cam = ch()->scene().MainCamera->transform().position();
    // The truck drives towards +Z, so a camera behind it has the smaller z.
    EXPECT_LT(cam.z, at().z) << "behind the truck";
    EXPECT_GT(cam.y, at().y + 2);
}

TEST_F(Gameplay, TheChaseCameraStaysInFrontOfAWallBehindTheTruck) {
    play();
    GameObject* wall = game->createObject("Wall");
    wall->setLayer(layers::kCity);
    // The wall's centre is 5 m behind the truck and it is 0.6 m thick, so the face towards the
    // truck is 4.7 m away. That is the 5 - 0.3 in the last check.
    wall->transform().setPosition(at() - truck()->transform().forward() * 5.0f + Vec3(0, 3, 0));
    wall->transform().setRotation(truck()->transform().rotation());
    wall->addComponent<BoxCollider>()->setSize(Vec3(30, 12, 0.6f));
    seconds(1);
    const Vec3 cam = ch()->scene().MainCamera->transform().position();
    // Distance from the truck back to the camera along the truck's own forward axis: positive
    // behind it, negative in front. Height and sideways offset do not count.
    const float behind = glm::dot(at() - cam, truck()->transform().forward());
    EXPECT_GT(behind, 0) << "still behind the truck";
    EXPECT_LT(behind, 5 - 0.3f) << "on the truck's side of the wall";
}

}  // namespace

TEST_F(Gameplay, SoundAndCoinsSurviveARestartOfTheGame) {
    // The sound starts on, so one call turns it off, and the restart must bring it back off with
    // the volume at 0.
    ch()->options().SetSound();
    play();
    Input::setAxisOverride("Vertical", 1);
    ASSERT_TRUE(within(5, [&] { return cash(ch()->coins().CashTextGamePlay) == "35"; }));
    // The program ends and starts again on the same data folder.
    quit();
    launch();
    EXPECT_EQ(cash(ch()->coins().CashText), "35");
    EXPECT_FALSE(ch()->options().SoundOnPng->activeInHierarchy());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_FALSE(ch()->scene().Player);
}

TEST_F(Gameplay, ATruckInTheLakeComesBackAtTheNearestRoadBehindABlackScreen) {
    play();
    // The nearest road point is expected at x = 0 with the same z, 36 m to the side.
    truck()->transform().setPosition({-36, 1, 180});  // over the lake in the park
    ASSERT_TRUE(within(1, [&] { return ch()->respawn().blackScreen->activeSelf(); }));
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::FreezeAll);
    // The respawn has two stages. The truck is frozen when the screen turns black; about a second
    // later it is moved and released while still hidden, and after another second the screen
    // clears.
    seconds(1.1);
    EXPECT_NEAR(at().x, 0, 0.5f);
    EXPECT_NEAR(at().z, 180, 0.5f);
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::None);
    EXPECT_TRUE(ch()->respawn().blackScreen->activeSelf());
    seconds(1);
    EXPECT_FALSE(ch()->respawn().blackScreen->activeSelf());
    // Dist holds one distance for each respawn point, and point 2 is the one expected for this
    // spot. Adding or reordering points in the scene changes that index.
    for (size_t i = 0; i < ch()->respawn().Respawn_Objects.size(); ++i)
        EXPECT_LE(ch()->respawn().Dist[2], ch()->respawn().Dist[i]) << "the point chosen was the nearest, point " << i;
}

// Every truck of the garage, as the player would take it out: it drives off briskly and flies.
class EachTruck : public Gameplay, public ::testing::WithParamInterface<int> {};

TEST_P(EachTruck, DrivesOffAndFlies) {
    // Stored before play(), which creates the truck this number selects.
    Prefs::setInt("PlayerNo", GetParam());
    play();
    ASSERT_TRUE(truck());
    EXPECT_EQ(ch()->truck().PlayerNo, GetParam());
    Input::setAxisOverride("Vertical", 1);
    EXPECT_TRUE(within(5, [&] { return speed() > 10; }));
    EXPECT_LT(std::abs(at().x), 1.5f);
    ch()->truck().Fly();
    // The truck is already moving here, so the change to flight comes soon after the wings open.
    EXPECT_TRUE(within(2, [&] { return cs()->currentControl == ControlsSwitcher::Control::Aeroplane; }));
    EXPECT_TRUE(within(12, [&] { return at().y > 15; }));
    Vec3 up = truck()->transform().up();
    // The y of the up vector is the cosine of the tilt, so 0.7 allows about 45 degrees.
    EXPECT_GT(up.y, 0.7f) << "climbs right side up";
}

TEST_P(EachTruck, TurnsAtFullLockWithoutRollingOver) {
    Prefs::setInt("PlayerNo", GetParam());
    play();
    Input::setAxisOverride("Vertical", 1);
    // Full lock is applied only above this speed, since a slow turn would say little about rolling
    // over.
    ASSERT_TRUE(within(5, [&] { return speed() > 17; }));
    Input::setAxisOverride("Horizontal", 1);
    // An upright truck has an up.y of 1, so the minimum starts there. The limit of 0.8 below is a
    // tilt of about 37 degrees.
    float lowest = 1, widest = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lowest = std::min(lowest, truck()->transform().up().y);
        // A tight circle can come back to the boulevard within the run, so the farthest point counts.
        widest = std::max(widest, std::abs(at().x));
    }
    EXPECT_GT(lowest, 0.8f);
    EXPECT_GT(widest, 10.0f) << "it did turn off the boulevard";
}

// The end of Range is excluded: this gives 0 to 4, one for each of the five trucks in
// Player_to_creat. A sixth truck would need a wider range to be tested.
INSTANTIATE_TEST_SUITE_P(Trucks, EachTruck, ::testing::Range(0, 5));
