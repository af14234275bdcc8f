// Flying each truck in the real gameplay scene as a player would: take-off, level flight, a half
// turn, a dive, a wall and a landing on the air brakes; and the edge of the world.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/cameras/CameraSwitch.h"
#include "game/flow/canvas_handler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightModel.h"
#include "platform/audio/audio_source.h"
#include "platform/core/settings_store.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// Reads the game through canvas_handler::instance anew on each call and keeps no pointers of its
// own. The player's truck is there only once Play() has run and the scene has had its two seconds;
// before that truck() can be null, and the helpers built on it do not check.
struct FlyingScene : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    GameObject* truck() const { return ch()->scene().Player.get(); }
    ControlsSwitcher* cs() const { return ch()->scene().CS.get(); }
    FlightModel* model() const { return truck()->getComponent<FlightModel>(); }
    Rigidbody* body() const { return truck()->getComponent<Rigidbody>(); }
    float speed() const { return glm::length(body()->velocity()); }
    Vec3 at() const { return truck()->transform().position(); }
    bool flying() const { return cs()->currentControl == ControlsSwitcher::Control::Aeroplane; }
    // Compass heading in degrees, 0 along +Z, growing to the right.
    float heading() const {
        // Facing +X gives 90. The value jumps from 180 to -180 when the truck points along -Z, so
        // differences between headings have to be folded back.
        Vec3 f = truck()->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Bank in degrees, either side.
    float bank() const {
        // Takes only the height of the right axis, so the result runs from 0 to 90 and a truck on
        // its back with level wings also reads 0.
        return glm::degrees(std::asin(std::clamp(std::abs(truck()->transform().right().y), 0.0f, 1.0f)));
    }
    // Runs up to s seconds at 60 frames a second and stops at the first frame where the condition
    // holds. The condition is checked before each frame and once more after the last, so within(2,
    // ...) is at most 120 frames and 121 checks. Callers may keep state in the condition, since it
    // runs once per frame.
    bool within(double s, const std::function<bool()>& condition) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
    size_t logged(std::string_view text) const {
        return std::count_if(Log::lines().begin(), Log::lines().end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Wings out, accelerator down the boulevard, and the stick held up for a climb.
    void takeOff(int truckNo, double climb) {
        // Written before Play(), so that the game starts with this truck.
        Prefs::setInt("PlayerNo", truckNo);
        ch()->screens().Play();
        seconds(2.1);
        takeOffFromHere(climb);
    }
    // For a truck already in play, so a test can set it up first. It stays void because
    // ASSERT_TRUE returns from the function it stands in. On return the stick is centred and the
    // truck has had 3 s to level out.
    void takeOffFromHere(double climb) {
        ch()->truck().Fly();
        Input::setAxisOverride("Vertical", 1);
        ASSERT_TRUE(within(6, [&] { return flying(); })) << "never took off";
        seconds(climb);
        Input::setAxisOverride("Vertical", 0);
        seconds(3);  // settles into level flight
    }
};

// The parameter is the truck's number as stored under "PlayerNo".
class EachTruckFlying : public FlyingScene, public ::testing::WithParamInterface<int> {};

TEST_P(EachTruckFlying, TakesOffOnceHoldsHeightTurnsAroundAndLandsOnTheAirBrakes) {
    takeOff(GetParam(), 7);
    EXPECT_EQ(logged("Car Changing To Aeroplane!"), 1u) << "take-off changed the mode more than once";
    EXPECT_EQ(logged("Aeroplane Changing To Car!"), 1u) << "only the first mode at start";
    ASSERT_GT(at().y, 40) << "climbed above the roofs";

    // Ten seconds, with the extremes taken each frame: a slow rise and fall that happened to end
    // at the starting height would still be caught.
    const float level = at().y;
    float lowest = level, highest = level;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        lowest = std::min(lowest, at().y);
        highest = std::max(highest, at().y);
    }
    EXPECT_GT(lowest, level - 3) << "a centred stick holds the height";
    EXPECT_LT(highest, level + 3);

    Input::setAxisOverride("Horizontal", 1);
    float turned = 0, last = heading(), steepest = 0;
    int frame = 0;
    for (; frame < 8 * 60 && turned < 180; ++frame) {
        frames(1);
        float now = heading();
        // Folds the change into -180 to 180, so passing from 179 to -179 counts as +2 and not
        // -358. The sum is signed: a swing to the left takes away from the half turn.
        turned += std::remainder(now - last, 360.0f);
        last = now;
        steepest = std::max(steepest, bank());
    }
    EXPECT_GE(turned, 180) << "half a turn within 8 s";
    EXPECT_GE(steepest, 45);
    EXPECT_LE(steepest, 60);
    Input::setAxisOverride("Horizontal", 0);
    seconds(2);
    EXPECT_LT(bank(), 5) << "the wings level when the stick is let go";

    Input::setAxisOverride("Fire1", 1);
    float landedAt = -1;
    ASSERT_TRUE(within(25, [&] {
        // Reads the speed in the very check that first sees the truck out of flight, before the
        // brakes slow it further on the ground.
        if (!flying()) landedAt = speed();
        return !flying();
    })) << "the air brakes never brought it down";
    EXPECT_TRUE(cs()->OnGround);
    EXPECT_LE(landedAt, 10);
    // "Fire1" is still held here, so the brakes stay on while the truck rolls out.
    seconds(2);
    for (auto& wheel : cs()->wheelColliders) EXPECT_TRUE(wheel->isGrounded()) << "on its wheels";
    EXPECT_LT(speed(), 1) << "and braked to a stop";
}

// The end of the range is excluded: trucks 0 to 4.
INSTANTIATE_TEST_SUITE_P(Trucks, EachTruckFlying, ::testing::Range(0, 5));

// The shadow lies on the ground under the truck, turned with it, and is not drawn under a truck high
// in the air.
TEST_F(FlyingScene, TheShadowStaysOnTheGroundAndGoesWhenTheTruckFlies) {
    ch()->screens().Play();
    seconds(2.1);
    // A heading other than 0, so a shadow that does not turn with the truck shows.
    truck()->transform().setRotation(angleAxis(30, kUp));
    frames(2);
    // Asks the renderer and not the object: high in the air the wings' shadow stays active and
    // only its drawing is switched off.
    auto drawn = [&](GameObject* shadow) { return shadow->getComponent<MeshRenderer>()->enabled(); };
    GameObject* shadow = cs()->Shadow.get();
    EXPECT_TRUE(drawn(shadow));
    EXPECT_NEAR(shadow->transform().position().y, 0.04f, 0.1f);
    EXPECT_NEAR(shadow->transform().eulerAngles().y, 30, 1);
    takeOffFromHere(5);
    GameObject* wings = cs()->ShadowWings.get();
    ASSERT_TRUE(wings->activeInHierarchy()) << "the wings' shadow replaces the plain one";
    ASSERT_GT(at().y, 15);
    EXPECT_FALSE(drawn(wings)) << "no dark slab hangs under the wings";
}

// The upper bound is the point of the test; the lower one keeps it from passing when the dive or
// the booster does nothing. 65 m/s is 234 km/h.
TEST_F(FlyingScene, AHeldDiveWithTheBoosterStaysUnderASaneTopSpeed) {
    takeOff(0, 9);
    ch()->truck().Booster(true);
    Input::setAxisOverride("Vertical", -1);
    float fastest = 0;
    for (int i = 0; i < 10 * 60; ++i) {
        frames(1);
        fastest = std::max(fastest, speed());
    }
    EXPECT_LT(fastest, 65) << "about 230 km/h at most";
    EXPECT_GT(fastest, 40) << "the dive and the booster did speed it up";
}

TEST_F(FlyingScene, AWallHitInFlightTurnsTheTruckAwayInsteadOfClimbingTheWall) {
    takeOff(0, 3);
    // The tallest building of the first block east of the boulevard, approached head-on from the south.
    GameObject* tallest = nullptr;
    // Only children whose name begins with "Building" count; the y scale serves as the height.
    for (auto& child : game->find("City/Block_1_1")->children())
        if (child->name().rfind("Building", 0) == 0 &&
            (!tallest || child->transform().localScale().y > tallest->transform().localScale().y))
            tallest = child.get();
    ASSERT_TRUE(tallest);
    Vec3 wall = tallest->transform().position();
    Vec3 size = tallest->transform().localScale();
    // Half way up, so there is wall above to climb, and 25 m short of the south face: at 30 m/s
    // the truck is there in under a second.
    Vec3 start(wall.x, size.y * 0.5f, wall.z - size.z / 2 - 25);
    body()->setPosition(start);
    body()->setRotation(Quat(1, 0, 0, 0));
    body()->setVelocity({0, 0, 30});
    body()->setAngularVelocity(Vec3(0));

    float highest = start.y;
    // Losing a third of the 30 m/s it was given marks the impact. The 10 m of travel rule out a
    // slowdown right at the start.
    ASSERT_TRUE(within(2, [&] { return at().z > start.z + 10 && speed() < 20; })) << "never reached the wall";
    for (int i = 0; i < 4 * 60; ++i) {
        frames(1);
        highest = std::max(highest, at().y);
    }
    EXPECT_LT(highest, start.y + 5) << "slid up the wall";
    EXPECT_LT(truck()->transform().forward().z, 0) << "turned away from the wall";
    EXPECT_TRUE(flying());
    EXPECT_LT(at().z, wall.z - size.z / 2) << "and flew off";
}

TEST_F(FlyingScene, AFullBoostAndRefillGiveTheEngineBackItsOwnPower) {
    takeOff(3, 4);
    // Taken before the booster is touched, as the value the engine has to come back to.
    const float own = model()->maxEnginePower();
    ch()->truck().Booster(true);
    // The gauge has to run empty and then fill right up before the power is compared: the last
    // check allows only rounding error, so a power still easing back would fail it.
    ASSERT_TRUE(within(10, [&] { return ch()->truck().BoostImg->fillAmount() <= 0.001f; }));
    EXPECT_NEAR(model()->maxEnginePower(), 50, 0.5f);
    ch()->truck().Booster(false);
    ASSERT_TRUE(within(10, [&] { return ch()->truck().BoostImg->fillAmount() >= 0.999f; }));
    EXPECT_FLOAT_EQ(model()->maxEnginePower(), own);
}

TEST_F(FlyingScene, ACoinPickUpChimesAndBurstsWhereTheCoinWas) {
    ch()->screens().Play();
    seconds(2.1);
    AudioSource* source = ch()->scene().Source.get();
    ParticleSystem* burst = ch()->feedback().CoinBurst.get();
    ASSERT_TRUE(source && burst);
    EXPECT_FALSE(burst->isPlaying());
    std::string cash = ch()->coins().CashTextGamePlay->text();
    Input::setAxisOverride("Vertical", 1);
    int before = 0, sounding = source->stats().oneShots;  // one-shots of the frame before the pick-up
    // The two counts move along by one on each check. When the cash text changes, `sounding`
    // belongs to that frame and `before` to the one ahead of it, so one-shots from earlier in the
    // drive do not pass for the chime.
    ASSERT_TRUE(within(5, [&] {
        before = sounding;
        sounding = source->stats().oneShots;
        return ch()->coins().CashTextGamePlay->text() != cash;
    })) << "never drove into the first coin";
    EXPECT_GT(sounding, before) << "the pick-up chime plays";
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_LT(glm::length(burst->transform().position() - at()), 8)
        << "the burst is where the truck met the coin";
}

TEST_F(FlyingScene, TheFlyViewAndSoundButtonsClick) {
    ch()->screens().Play();
    seconds(2.1);
    AudioSource* source = ch()->scene().Source.get();
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    for (const Case& c :
         {Case{"FLY", [&] { ch()->truck().Fly(); }}, Case{"VIEW", [&] { ch()->truck().CamSwitch->NextCamera(); }},
          Case{"sound", [&] { ch()->options().SetSound(); }}}) {
        SCOPED_TRACE(c.what);
        // Lets a frame pass first, so the click of the previous case is already in `before`.
        frames(1);
        int before = source->stats().oneShots;
        c.press();
        frames(1);
        EXPECT_GT(source->stats().oneShots, before);
    }
}

// Walls close the city; a truck that still gets out, flown over a wall or fallen past the ground, is
// brought back to the nearest road behind a black screen.
TEST_F(FlyingScene, ATruckFlownOverTheWallsOrFallenOffTheWorldComesBack) {
    struct Case {
        const char* what;
        Vec3 from;
        Quat facing;
        bool fly;
    };
    // A quarter turn about up points the truck along +X, towards the east wall.
    const Quat north(1, 0, 0, 0), east = angleAxis(90, kUp);  // ground and walls end at x = 705
    for (Case c : {Case{"fallen past the ground", {800, 40, 200}, north, false},
                   Case{"flown over the east wall", {680, 620, 300}, east, true}}) {
        SCOPED_TRACE(c.what);
        // Only the first case has to press Play; the second goes on with the truck that was just
        // brought back.
        if (!truck()) {
            ch()->screens().Play();
            seconds(2.1);
        }
        if (c.fly) {
            ch()->truck().Fly();
            Input::setAxisOverride("Vertical", 1);
            ASSERT_TRUE(within(6, [&] { return flying(); }));
            Input::setAxisOverride("Vertical", 0);
        }
        // The first case starts beyond the edge at 705 and drops. The second starts 25 m inside it
        // at 25 m/s, so it crosses the wall's line after about a second.
        body()->setPosition(c.from);
        body()->setRotation(c.facing);
        body()->setVelocity(c.facing * Vec3(0, 0, 25));
        ASSERT_TRUE(within(8, [&] { return ch()->respawn().blackScreen->activeSelf(); })) << "never brought back";
        seconds(2.5);
        EXPECT_FALSE(ch()->respawn().blackScreen->activeSelf());
        bool atAPoint = false;
        // Any of the respawn points will do, within 3 m; the test does not ask for the nearest.
        for (auto& point : ch()->respawn().Respawn_Objects)
            atAPoint = atAPoint || glm::length(point->transform().position() - at()) < 3;
        EXPECT_TRUE(atAPoint) << "back on a road at " << at().x << ", " << at().y << ", " << at().z;
        // One more second shows that the truck stays up where it was put, and does not drop
        // through the ground again.
        seconds(1);
        EXPECT_LT(std::abs(at().x), 700);
        EXPECT_GT(at().y, -1) << "not falling";
    }
}

}  // namespace
