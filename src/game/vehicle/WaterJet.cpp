/*
 * Follows the particle system's own emission state: lateUpdate compares it with the last one seen
 * and, only on a change, starts or stops the hiss and the robot's spraying pose. While spraying it
 * also turns the jet towards the point under the centre of the view. Droplet hits move one shared
 * splash system to the contact point and emit there.
 */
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
    // The ray starts at the camera and the jet sits elsewhere, so the jet needs a point to aim at;
    // copying the view's direction would miss the crosshair.
    const Vec3 aim = Physics::raycast(eye.position(), eye.forward(), hit, range)
                         ? hit.point
                         : eye.position() + eye.forward() * range;
    transform().lookAt(aim);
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
