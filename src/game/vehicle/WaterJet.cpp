#include "game/vehicle/WaterJet.h"

#include <cmath>

#include "game/vehicle/RobotCharacter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

using namespace engine;

void WaterJet::describe(TypeInfo<WaterJet>& t) {
    t.field("splash", &WaterJet::splash)
        .field("splashSize", &WaterJet::splashSize)
        .field("range", &WaterJet::range)
        .field("hiss", &WaterJet::hiss);
}

void WaterJet::start() {
    jet_ = gameObject().getComponent<ParticleSystem>();
    robot_ = gameObject().getComponentInParent<RobotCharacter>();
    muzzle_ = transform().localPosition();
}

void WaterJet::lateUpdate() {
    if (!jet_) return;
    const bool spraying = jet_->isEmitting();
    if (spraying != spraying_) {
        spraying_ = spraying;
        if (AudioSource* s = hiss.get()) {
            if (spraying)
                s->play();
            else
                s->stop();
        }
        if (robot_) robot_->ShotABulletAnimContinue(spraying);
    }
    Camera* view = Camera::main();
    if (!spraying || !view) return;
    const Transform& eye = view->transform();
    RaycastHit hit;
    const Vec3 aim = Physics::raycast(eye.position(), eye.forward(), hit, range)
                         ? hit.point
                         : eye.position() + eye.forward() * range;
    const Vec3 from = nozzle();
    const Vec3 toAim = aim - from;
    // Right against what it sprays, the crosshair's point lies beside or behind the nozzle: the
    // stream goes the way the view looks, into the surface in front.
    const Vec3 along = glm::dot(toAim, eye.forward()) < kCloseAhead ? eye.forward() : launchAlong(toAim);
    transform().setPositionAndRotation(from, lookRotation(along, std::abs(along.y) > 0.99f ? kForward : kUp));
}

// The barrel's end, unless it has been pushed into a collider (a robot walked up to a wall or a
// fire's box): a stream born inside would pass through unseen, so it leaves from the surface.
Vec3 WaterJet::nozzle() const {
    const Transform* holder = transform().parent();
    const Vec3 tip = holder ? holder->transformPoint(muzzle_) : muzzle_;
    if (!robot_) return tip;
    // The robot's own middle at the barrel's height is never inside anything solid.
    Vec3 body = robot_->transform().position();
    body.y = tip.y;
    const Vec3 reach = tip - body;
    const float length = glm::length(reach);
    RaycastHit block;
    if (length < 1e-3f ||
        !Physics::raycast(body, reach / length, block, length, static_cast<uint32_t>(jet_->collidesWith)))
        return tip;
    return block.point - reach / length * kSurfaceGap;
}

// The direction to launch at so that the droplets, falling under the jet's share of gravity, come
// down on the aimed point; straight at it when it is out of reach.
Vec3 WaterJet::launchAlong(const Vec3& toAim) const {
    const float g = -Physics::gravity().y * jet_->gravityModifier;
    const float v = jet_->startSpeed;
    const Vec3 flat(toAim.x, 0, toAim.z);
    const float x = glm::length(flat);
    if (g <= 0 || x < 1e-3f) return glm::normalize(toAim);
    const float y = toAim.y;
    const float v2 = v * v;
    const float root = v2 * v2 - g * (g * x * x + 2 * y * v2);
    if (root < 0) return glm::normalize(toAim);
    // The lower of the two arcs: flatter and sooner there.
    const float tanAngle = (v2 - std::sqrt(root)) / (g * x);
    return glm::normalize(flat / x + Vec3(0, tanAngle, 0));
}

void WaterJet::onParticleCollision(GameObject& other) {
    ParticleSystem* s = splash.get();
    if (!s || !jet_) return;
    for (const ParticleSystem::Hit& h : jet_->lastHits()) {
        if (h.object != &other) continue;
        // The up vector must not be parallel to the normal. On flat ground the normal is (0, 1,
        // 0), the same as kUp, so kForward is used there.
        const Vec3 up = std::abs(h.normal.y) > 0.9f ? kForward : kUp;
        s->transform().setPositionAndRotation(h.point, lookRotation(h.normal, up));
        s->emit(splashSize);
        return;
    }
}
