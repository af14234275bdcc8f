#include "game/cameras/RCC_Camera.h"

#include <algorithm>
#include <cmath>

#include "game/cameras/CamRotateAround.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

using namespace engine;

namespace {
constexpr float kTruckReach = 4;           // metres from the truck's middle past its nose, for framing it
constexpr float kFramingNearest = 8;       // metres: the closest a framed view of a walk comes
constexpr float kFramingRise = 0.35f;      // height of a framed view per metre of its distance
constexpr float kFramingSideways = 0.45f;  // how far a framed view swings off the truck's nose (0.45: 24 degrees)
constexpr float kWalkLookahead = 8;        // metres along a walker's first facing that tell the side of its walk
}  // namespace

void RCC_Camera::describe(TypeInfo<RCC_Camera>& t) {
    t.field("playerCar", &RCC_Camera::playerCar)
        .field("playerRigid", &RCC_Camera::playerRigid)
        .field("_camRotateAround", &RCC_Camera::_camRotateAround)
        .field("cam", &RCC_Camera::cam)
        .field("pivot", &RCC_Camera::pivot)
        .field("TPSDistance", &RCC_Camera::TPSDistance)
        .field("TPSHeight", &RCC_Camera::TPSHeight)
        .field("TPSHeightDamping", &RCC_Camera::TPSHeightDamping)
        .field("TPSRotationDamping", &RCC_Camera::TPSRotationDamping)
        .field("targetFieldOfView", &RCC_Camera::targetFieldOfView)
        .field("TPSMinimumFOV", &RCC_Camera::TPSMinimumFOV)
        .field("TPSMaximumFOV", &RCC_Camera::TPSMaximumFOV)
        .field("speed", &RCC_Camera::speed)
        .field("collisionPos", &RCC_Camera::collisionPos)
        .field("collisionRot", &RCC_Camera::collisionRot)
        .field("index", &RCC_Camera::index)
        .field("wallMargin", &RCC_Camera::wallMargin);
}

void RCC_Camera::awake() {
    cam = gameObject().getComponentInChildren<Camera>(true);
    _camRotateAround = gameObject().getComponentInChildren<CamRotateAround>(true);
    // The object that carries the orbit component doubles as the pivot, so CamRotateAround and
    // this camera move the same transform.
    if (CamRotateAround* orbit = _camRotateAround.get()) pivot = &orbit->gameObject();
}

void RCC_Camera::SetPlayerCar(GameObject* target) {
    playerCar = target;
    walkSideKnown_ = false;
    if (!target) return;
    playerRigid = target->getComponent<Rigidbody>();
    const Transform& t = target->transform();
    transform().setPositionAndRotation(t.position(), t.rotation() * angleAxis(10, kRight));
}

bool RCC_Camera::chasing() const {
    CamRotateAround* orbit = _camRotateAround.get();
    return playerCar && playerRigid && !(orbit && orbit->FreeRotateCam);
}

void RCC_Camera::update() {
    if (!chasing()) return;
    float dt = Time::deltaTime();
    const Transform& target = playerCar->transform();
    // The dot product keeps only motion along the target's nose: sideways sliding adds nothing and
    // reversing gives a negative speed. A forward 20 m/s becomes 72 km/h below.
    float forwardSpeed = glm::dot(playerRigid->velocity(), target.forward());
    // In km/h, the unit TPSMaximumFOV's speed of 250 is given in.
    speed = lerp(speed, forwardSpeed * 3.6f, clamp01(3 * dt));
    if (index > 0) index -= 5 * dt;
    if (Camera* c = cam.get()) c->fieldOfView = lerp(c->fieldOfView, targetFieldOfView, clamp01(5 * dt));
}

Vec3 RCC_Camera::clearOfWalls(const Vec3& lookAt, const Vec3& wanted) const {
    const Vec3 path = wanted - lookAt;
    const float length = glm::length(path);
    if (length < 1e-3f) return wanted;
    const Vec3 direction = path / length;
    // Every solid holds the view off but the one followed: the truck, with its wings' collider, or
    // the robot walking. Those are stepped through.
    const uint32_t solids = Physics::kDefaultRaycastLayers & ~(1u << layers::kTruck) & ~(1u << playerCar->layer());
    GameObject* followed = playerCar->root();
    float from = 0;
    for (int step = 0; step < 4; ++step) {
        RaycastHit hit;
        const Vec3 origin = lookAt + direction * from;
        if (!Physics::raycast(origin, direction, hit, length + wallMargin * 5 - from, solids)) break;
        GameObject* solid = hit.gameObject();
        if (!solid || solid->root() != followed) {
            // Half a metre off the surface, not along the line: a wall met at a slant needs more.
            const float slant = std::max(-glm::dot(direction, hit.normal), 0.2f);
            return outOfTheFollowed(lookAt + direction * std::clamp(from + hit.distance - wallMargin / slant, 0.0f, length));
        }
        from += hit.distance + 0.01f;
    }
    return outOfTheFollowed(wanted);
}

void RCC_Camera::lateUpdate() {
    // Checked once the frame's motion is done: the physics step may have moved the truck onto the view
    // (a landing's bounce), and the orbit drags the pivot round the truck through whatever stands there.
    // The lens itself is held off, so the orbit keeps its radius and comes back out past the wall.
    if (!chasing() || !playerCar->activeInHierarchy()) return;
    Camera* c = cam.get();
    if (!c) return;
    Transform& view = c->transform();
    view.setLocalPosition(Vec3(0));
    view.setLocalRotation(Quat(1, 0, 0, 0));
    if (GameObject* truck = truckWalkedTo()) {
        frameWalk(*c, *truck);
        return;
    }
    const Vec3 lookAt = playerCar->transform().position() + Vec3(0, 1, 0);
    const Vec3 at = view.position(), clear = clearOfWalls(lookAt, at);
    if (clear == at) return;
    view.setPosition(clear);
    view.lookAt(lookAt);
}

GameObject* RCC_Camera::truckWalkedTo() const {
    if (playerCar->compareTag("Player")) return nullptr;
    for (GameObject* truck : gameObject().engine().findWithTag("Player"))
        if (truck->activeInHierarchy()) return truck;
    return nullptr;
}

void RCC_Camera::frameWalk(Camera& lens, const GameObject& truck) {
    auto flat = [](Vec3 v) {
        v.y = 0;
        return glm::length(v) > 1e-4f ? glm::normalize(v) : kForward;
    };
    const Transform& t = truck.transform();
    const Vec3 body = t.position() + Vec3(0, 1, 0), walker = playerCar->transform().position() + Vec3(0, 1, 0);
    // The side of the truck the walk takes, settled on its first frame (when the walker has been put
    // at its start, facing where it goes) and kept: a passenger getting out on the far side crosses
    // the truck on the way to the pavement, and the view does not jump across with them.
    const Vec3 right = flat(t.right());
    if (!walkSideKnown_) {
        const Vec3 ahead = walker + flat(playerCar->transform().forward()) * kWalkLookahead;
        walkSide_ = glm::dot(ahead - body, right) >= 0 ? 1.0f : -1.0f;
        walkSideKnown_ = true;
    }
    const Vec3 mid = (walker + body) * 0.5f;
    // Far enough for the truck's length and the walk to fit the width of the view, with a margin.
    const float spread = glm::length(Vec3(walker.x - body.x, 0, walker.z - body.z)) * 0.5f + kTruckReach;
    const float halfWidth = std::atan(std::tan(glm::radians(lens.fieldOfView) / 2) * lens.aspect());
    const float distance = std::max(kFramingNearest, spread / std::tan(halfWidth * 0.75f));
    // Off the nose and a little to the walk's side: the truck's front and flank, the walker and the
    // place on the pavement they come from or go to.
    const Vec3 along = flat(flat(t.forward()) + right * (walkSide_ * kFramingSideways));
    const Vec3 wanted = mid + along * distance + Vec3(0, distance * kFramingRise, 0);
    Transform& view = lens.transform();
    view.setPosition(clearOfWalls(mid, wanted));
    view.lookAt(mid);
}

Vec3 RCC_Camera::outOfTheFollowed(const Vec3& at) const {
    // Held off a wall the truck is backed against, or lagging behind a truck that tips up as it lands,
    // the view would sit inside the truck: it rises over the roof instead and looks down on it.
    auto* body = playerCar->root()->getComponent<BoxCollider>();
    if (!body || body->isTrigger()) return at;
    const Transform& t = body->transform();
    Vec3 local = t.inverseTransformPoint(at) - body->center();
    const Vec3 half = body->size() * 0.5f + Vec3(wallMargin);
    if (std::abs(local.x) > half.x || std::abs(local.y) > half.y || std::abs(local.z) > half.z) return at;
    local.y = half.y;
    return t.transformPoint(local + body->center());
}

void RCC_Camera::fixedUpdate() {
    if (!chasing() || !playerCar->activeInHierarchy()) return;
    float dt = Time::deltaTime();
    const Transform& target = playerCar->transform();
    // The absolute value widens the view in reverse as well. With index at 0 the cosine term adds
    // a full 5 degrees, so the default limits give 55 at rest, 60 at 125 km/h and 65 from 250 km/h
    // up.
    targetFieldOfView = TPSMinimumFOV +
                        (TPSMaximumFOV - TPSMinimumFOV) * std::min(std::abs(speed) / 250.0f, 1.0f) +
                        5 * std::cos(index);

    Transform& self = transform();
    float yaw = self.eulerAngles().y;
    float wanted = target.eulerAngles().y;
    // Picks the shorter way round. From yaw 350 to 10 the sum is 200, which gives a turn of 20
    // degrees instead of -340. Adding 540 also keeps the fmod argument positive for angles from 0
    // to 360.
    float turn = std::fmod(wanted - yaw + 540.0f, 360.0f) - 180.0f;
    yaw += turn * clamp01(TPSRotationDamping * dt);
    Vec3 targetPosition = target.position();
    float height = lerp(self.position().y, targetPosition.y + TPSHeight, clamp01(TPSHeightDamping * dt));
    // Only yaw and height are eased. The horizontal distance is set outright, so the camera does
    // not fall behind at speed.
    Vec3 position = targetPosition - angleAxis(yaw, kUp) * kForward * TPSDistance;
    position.y = height;
    const Vec3 lookAt = targetPosition + Vec3(0, 1, 0);
    self.setPosition(clearOfWalls(lookAt, position));
    // Facing the target also stores the eased yaw in the transform, where the next step reads it
    // back as its starting angle.
    self.lookAt(lookAt);

    CamRotateAround* orbit = _camRotateAround.get();
    GameObject* p = pivot.get();
    // Easing the pivot during a drag would pull against the orbit that CamRotateAround is applying
    // to it.
    if (p && !(orbit && (orbit->FreeRotateCam || orbit->TouchRotate))) {
        // The easing has two stages: collisionPos and collisionRot settle towards rest, and the
        // pivot's local pose follows them.
        collisionPos = lerp(collisionPos, Vec3(0), clamp01(2 * dt));
        collisionRot = slerp(collisionRot, Quat(1, 0, 0, 0), dt);
        Transform& pt = p->transform();
        pt.setLocalPosition(lerp(pt.localPosition(), collisionPos, clamp01(5 * dt)));
        pt.setLocalRotation(slerp(pt.localRotation(), collisionRot, 5 * dt));
    }
}
