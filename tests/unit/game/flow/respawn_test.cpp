/*
 * Checks how the truck is put back into play and how its health bar behaves, on the real gameplay
 * scene. RespawnScene swaps the scene's respawn points for known positions, so the distances can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include "game/flow/canvas_handler.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct RespawnScene : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    GameObject* truck() const { return ch()->scene().Player.get(); }
    void play() {
        ch()->screens().Play();
        seconds(2.1);
    }
    // Respawn points at these positions, replacing the scene's.
    void points(const std::vector<Vec3>& at) {
        ch()->respawn().Respawn_Objects.clear();
        for (const Vec3& p : at) {
            GameObject* o = game->createObject("Point");
            o->transform().setPosition(p);
            ch()->respawn().Respawn_Objects.push_back(o);
        }
    }
};

TEST_F(RespawnScene, TheNearestPointWinsAndTiesGoToTheLowerIndex) {
    play();
    truck()->transform().setPosition(Vec3(0, 0, 0));
    // From the origin the distances are 40, 25 and 25, so the points at index 1 and 2 tie and
    // index 1 wins.
    points({{40, 0, 0}, {0, 0, 25}, {0, 25, 0}});
    ch()->respawn().ReSpawn();
    EXPECT_EQ(truck()->transform().position(), Vec3(0, 0, 25));
    EXPECT_FLOAT_EQ(ch()->respawn().Dist[0], 40);
    EXPECT_FLOAT_EQ(ch()->respawn().Dist[1], 25);
    EXPECT_FLOAT_EQ(ch()->respawn().Dist[2], 25);

    // From x = 39 the first point is 1 away, so the choice must come from the truck's present
    // position and not from the earlier distances.
    truck()->transform().setPosition(Vec3(39, 0, 0));
    ch()->respawn().ReSpawn();
    EXPECT_EQ(truck()->transform().position(), Vec3(40, 0, 0));
}

TEST_F(RespawnScene, MorePointsThanTheControllerWasMadeWithAreAllUsed) {
    play();
    std::vector<Vec3> at;
    for (int i = 0; i < 9; ++i) at.push_back(Vec3(100 + 10 * i, 0, 0));
    // The nearest point is put last, at index 8, so it is found only if the whole list is
    // searched.
    at.back() = Vec3(5, 0, 0);
    points(at);
    truck()->transform().setPosition(Vec3(0, 0, 0));
    ch()->respawn().ReSpawn();
    EXPECT_EQ(truck()->transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(ch()->respawn().Dist.size(), 9u);
}

TEST_F(RespawnScene, ResetCarStandsTheTruckUpAndTurnsItTenDegrees) {
    play();
    Transform& t = truck()->transform();
    // The heading of 350 plus the ten-degree turn gives 360, which is the same as 0.
    t.setEulerAngles(Vec3(0, 350, 90));  // on its side
    const Vec3 before = t.position();
    ch()->truck().ResetCar();
    const Vec3 e = t.eulerAngles();
    // Adding 1 before the remainder and taking it off after keeps headings on both sides of 0
    // close together: 359.99 becomes -0.01 instead of failing.
    EXPECT_NEAR(std::fmod(e.y + 1.0f, 360.0f) - 1.0f, 0, 0.01) << e.y;
    EXPECT_NEAR(e.x, 0, 0.01);
    EXPECT_NEAR(e.z, 0, 0.01);
    EXPECT_NEAR(t.position().y, before.y + 1, 1e-4);
    EXPECT_NEAR(t.position().x, before.x, 1e-4);
}

TEST_F(RespawnScene, HealthFallsOnlyDuringAMission) {
    UiImage* bar = ch()->respawn().HealthFillImg.get();
    ASSERT_TRUE(bar);
    struct Case {
        bool mission;
        float before, damage, after;
    };
    // The second row would reach -0.1 and must stop at 0; the last has no mission running, so the
    // damage is ignored.
    const Case cases[] = {
        {true, 1, 0.3f, 0.7f}, {true, 0.2f, 0.3f, 0}, {true, 0, 0.3f, 0}, {false, 1, 0.3f, 1}};
    for (const Case& c : cases) {
        ch()->missions().mission_continue = c.mission;
        bar->setFillAmount(c.before);
        ch()->respawn().HealthDamageFnc(c.damage);
        EXPECT_NEAR(bar->fillAmount(), c.after, 1e-6) << c.before << " - " << c.damage;
    }
    // The argument decides whether the bar is shown.
    ch()->respawn().ResetHealthBar(true);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    EXPECT_TRUE(ch()->respawn().HealthBar->activeSelf());
    ch()->respawn().ResetHealthBar(false);
    EXPECT_FALSE(ch()->respawn().HealthBar->activeSelf());
}

}  // namespace
