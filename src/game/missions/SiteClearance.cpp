#include "game/missions/SiteClearance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/vehicle/RCC_EnterExitCar.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace missions {

namespace {

constexpr float kTruckClearance = 5;  // metres from the truck's middle to the end of its body, and some
constexpr float kRobotClearance = 1;
constexpr float kSpotStep = 2;  // metres between the spots tried along a road
constexpr float kRayFrom = 12;  // metres above a spot that the look for anything on it starts
constexpr float kTruckHalfLength = 4;
constexpr float kTruckHalfWidth = 1.5f;
constexpr float kDropHeight = 0.6f;  // the truck is set down this far above the road
constexpr float kBesideTruck = 3;    // metres to the robot's side of the truck when it has no exit point

void grow(Footprint& f, bool& any, const Vec3& p) {
    if (!any) {
        f.min = f.max = p;
        any = true;
        return;
    }
    f.min = glm::min(f.min, p);
    f.max = glm::max(f.max, p);
}

struct Spot {
    Vec3 at;
    Vec3 along;  // the road's direction there
    float distance;
};

// The road's surface straight down from above the spot, with nothing standing on it where the truck goes.
bool free(const Spot& s) {
    const Vec3 side = glm::cross(kUp, s.along);
    for (float a : {-kTruckHalfLength, 0.0f, kTruckHalfLength})
        for (float b : {-kTruckHalfWidth, kTruckHalfWidth}) {
            const Vec3 from = s.at + s.along * a + side * b + Vec3(0, kRayFrom, 0);
            RaycastHit hit;
            if (!Physics::raycast(from, -kUp, hit, kRayFrom + 1)) return false;
            GameObject* ground = hit.gameObject();
            if (!ground || !ground->compareTag("Road") || hit.point.y > s.at.y + 0.3f) return false;
        }
    return true;
}

// Spots along the centre line of every road, nearest to `from` first.
std::vector<Spot> roadSpots(const Vec3& from) {
    std::vector<Spot> spots;
    for (GameObject* road : Engine::current().findWithTag("Road")) {
        if (!road->activeInHierarchy()) continue;
        // A road is a flat box along its own x or z: the centre line runs along the longer side.
        const Transform& t = road->transform();
        const Vec3 size = t.lossyScale();
        const bool alongX = size.x > size.z;
        const Vec3 along = glm::normalize(t.transformDirection(alongX ? kRight : kForward));
        const float half = (alongX ? size.x : size.z) / 2;
        const Vec3 top = t.position() + Vec3(0, size.y / 2, 0);
        for (float s = -half + kTruckHalfLength; s <= half - kTruckHalfLength; s += kSpotStep) {
            const Vec3 at = top + along * s;
            spots.push_back({at, along, glm::length(Vec3(at.x - from.x, 0, at.z - from.z))});
        }
    }
    std::sort(spots.begin(), spots.end(),
              [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
    return spots;
}

void place(GameObject& object, const Vec3& at, const Quat& facing) {
    object.transform().setPositionAndRotation(at, facing);
    if (auto* body = object.getComponent<Rigidbody>()) {
        body->setPosition(at);
        body->setRotation(facing);
        body->setVelocity(Vec3(0));
        body->setAngularVelocity(Vec3(0));
    }
}

void moveTruck(const Footprint& site, GameObject& truck) {
    const Vec3 was = truck.transform().position();
    for (const Spot& s : roadSpots(was)) {
        if (site.covers(s.at, kTruckClearance) || !free(s)) continue;
        // Facing along the road the way that turns the truck least.
        const Vec3 heading = truck.transform().forward();
        const Vec3 along = glm::dot(heading, s.along) >= 0 ? s.along : -s.along;
        place(truck, s.at + Vec3(0, kDropHeight, 0), lookRotation(along));
        return;
    }
}

void moveRobot(GameObject& robot, GameObject* truck) {
    if (!truck) return;
    const Transform& t = truck->transform();
    Vec3 at = t.position() + t.right() * -kBesideTruck;
    auto* door = truck->getComponentInChildren<RCC_EnterExitCar>(true);
    if (door && door->getOutPosition) at = door->getOutPosition->transform().position();
    place(robot, at, lookRotation(Vec3(t.forward().x, 0, t.forward().z)));
}

}  // namespace

bool Footprint::covers(const Vec3& p, float margin) const {
    return p.x > min.x - margin && p.x < max.x + margin && p.z > min.z - margin && p.z < max.z + margin &&
           p.y < max.y + margin;
}

std::optional<Footprint> footprintOf(const GameObject& missionTemplate) {
    std::vector<BoxCollider*> boxes;
    missionTemplate.getComponentsInChildren<BoxCollider>(boxes, true);
    Footprint f;
    bool any = false;
    for (BoxCollider* box : boxes) {
        if (box->isTrigger()) continue;
        const Transform& t = box->gameObject().transform();
        const Vec3 half = box->size() / 2.0f;
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    grow(f, any, t.transformPoint(box->center() + half * Vec3(x, y, z)));
    }
    if (!any) return std::nullopt;
    return f;
}

void clearSite(const Footprint& site, GameObject* truck, GameObject* robot) {
    if (truck && site.covers(truck->transform().position(), kTruckClearance)) moveTruck(site, *truck);
    if (robot && site.covers(robot->transform().position(), kRobotClearance)) moveRobot(*robot, truck);
}

}  // namespace missions
