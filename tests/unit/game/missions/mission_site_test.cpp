#include <gtest/gtest.h>

#include "game/flow/canvas_handler.h"
#include "game/missions/SiteClearance.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct ParkedOnTheLot : game_test::GameplayScene, testing::WithParamInterface<std::tuple<int, bool>> {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    static void put(GameObject& o, const Vec3& at) {
        o.transform().setPosition(at);
        if (auto* body = o.getComponent<Rigidbody>()) {
            body->setPosition(at);
            body->setVelocity(Vec3(0));
        }
    }
    // What stands under the point: a road, or something else.
    static std::string groundUnder(const Vec3& at) {
        RaycastHit hit;
        if (!Physics::raycast(at + Vec3(0, 0.5f, 0), -kUp, hit, 3)) return "nothing";
        return hit.gameObject() ? hit.gameObject()->tag() + " " + hit.gameObject()->name() : "?";
    }
};

// The truck parked in the middle of an empty fire site when GO creates its buildings, with the robot
// out on the lot as well or not: both start the mission outside the buildings, the truck on a road it
// can drive off along, the robot beside it.
TEST_P(ParkedOnTheLot, GoMovesThePlayerOffTheSiteOntoAFreeRoad) {
    const auto [mission, robotOut] = GetParam();
    ch()->screens().Play();
    seconds(2.2);
    GameObject* truck = ch()->scene().Player.get();
    GameObject* site = ch()->missions().mission_Templates[mission - 1].get();
    ASSERT_TRUE(truck && site);
    const auto footprint = missions::footprintOf(*site);
    ASSERT_TRUE(footprint);
    const Vec3 lot = site->transform().position();
    put(*truck, lot + Vec3(0, 0.6f, 0));
    seconds(1);
    GameObject* robot = ch()->robot().fps_Object.get();
    if (robotOut) {
        ch()->robot().ExitVehicle();
        seconds(2.2);
        ASSERT_TRUE(robot->activeInHierarchy());
        put(*robot, lot + Vec3(2, 0.1f, 1));
        seconds(0.5);
    }
    ASSERT_TRUE(footprint->covers(truck->transform().position(), 0));

    ch()->missions().Mission_Assign_Fn(mission - 1);
    ch()->missions().GO();
    seconds(1);
    const Vec3 parked = truck->transform().position();
    EXPECT_FALSE(footprint->covers(parked, 2)) << "the truck is off the site";
    EXPECT_LT(parked.y, 2) << "not on a roof";
    EXPECT_TRUE(groundUnder(parked).rfind("Road", 0) == 0) << "on " << groundUnder(parked);
    if (robotOut) {
        const Vec3 man = robot->transform().position();
        EXPECT_FALSE(footprint->covers(man, 0.5f)) << "the robot is off the site";
        EXPECT_LT(glm::length(man - parked), 5) << "beside the truck";
        EXPECT_LT(man.y, 1.5f);
        ch()->robot().ExitVehicle();  // back in
        seconds(2.2);
    }
    Input::setAxisOverride("Vertical", 1);
    seconds(2);
    Input::setAxisOverride("Vertical", 0);
    EXPECT_GT(glm::length(truck->transform().position() - parked), 4) << "it drives off";
}

INSTANTIATE_TEST_SUITE_P(FireSites, ParkedOnTheLot,
                         testing::Combine(testing::Values(1, 3, 5, 6, 8, 9, 11, 12), testing::Bool()));

}  // namespace
