#include "game/vehicle/RobotOrbitCamera.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {
constexpr float kStandOff = 0.5f;  // metres kept between the camera and a solid
constexpr float kLens = 0.35f;     // radius of the ball round the camera that holds its near plane
constexpr float kClosest = 0.05f;  // metres from the head the camera may come in to (seen from inside, the head is not drawn)
}  // namespace

void RobotOrbitCamera::describe(TypeInfo<RobotOrbitCamera>& t) {
    describeRig(t);
    t.field("X_Smooth", &RobotOrbitCamera::X_Smooth).field("CamYRotation", &RobotOrbitCamera::CamYRotation);
}

Vec2 RobotOrbitCamera::lookInput() const {
    const Vec2 look = OrbitCameraRig::lookInput();
    return {look.x * X_Smooth, look.y * X_Smooth / 3};
}

void RobotOrbitCamera::update() {
    OrbitCameraRig::update();
    // The base update runs first, so this uses the current angle: 30 gives a yaw of 210.
    CamYRotation = angleAxis(lookAngle() + 180, kUp);
}

void RobotOrbitCamera::lateUpdate() {
    OrbitCameraRig::lateUpdate();
    holdOffSolids();
}

void RobotOrbitCamera::holdOffSolids() {
    Transform* cam = cameraTransform();
    Transform* head = pivot();
    GameObject* followed = target.get();
    if (!cam || !head || !followed) return;
    if (!restKnown_) {
        restPlace_ = cam->localPosition();
        restKnown_ = true;
    }
    const Vec3 from = head->position();
    const Vec3 path = head->transformPoint(restPlace_) - from;
    const float length = glm::length(path);
    if (length < 1e-3f) return;
    const Vec3 direction = path / length;
    // The robot's own colliders are stepped through.
    GameObject* self = followed->root();
    float reach = length, start = 0;
    for (int step = 0; step < 4; ++step) {
        RaycastHit hit;
        if (!Physics::raycast(from + direction * start, direction, hit, length + kStandOff * 5 - start)) break;
        GameObject* solid = hit.gameObject();
        if (solid && solid->root() == self) {
            start += hit.distance + 0.01f;
            continue;
        }
        // Half a metre off the surface, not along the line: a wall met at a slant needs more.
        const float slant = std::max(-glm::dot(direction, hit.normal), 0.2f);
        reach = std::clamp(start + hit.distance - kStandOff / slant, kClosest, length);
        break;
    }
    // A line that passes a hand's breadth from the truck's side leaves the edge of the lens inside it
    // (the robot walking round the truck it just left): the lens's ball is swept along the line too.
    RaycastHit graze;
    if (Physics::sphereCast(from, kLens, direction, graze, reach) && graze.gameObject() &&
        graze.gameObject()->root() != self)
        reach = std::max(graze.distance, kClosest);
    cam->setLocalPosition(restPlace_ * (reach / length));
}
