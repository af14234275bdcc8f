#include "game/missions/FireAftermath.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

void FireAftermath::describe(TypeInfo<FireAftermath>& t) {
    t.field("steam", &FireAftermath::steam).field("charred", &FireAftermath::charred).field("debris", &FireAftermath::debris);
}

void FireAftermath::onDisable() {
    // The jet's handler sets the flames' rate to the fire's level: switched off at or below zero is
    // put out; switched off while burning is the mission going away.
    auto* flames = gameObject().getComponent<ParticleSystem>();
    if (!flames || flames->rateOverTime > 0) return;
    if (GameObject* puff = steam.get()) puff->setActive(true);
    const Color soot{0.29f, 0.25f, 0.23f, 1};
    for (auto& r : charred)
        if (MeshRenderer* renderer = r.get()) renderer->color = lerp(renderer->color, soot, 0.45f);
    for (auto& b : debris)
        if (Rigidbody* body = b.get()) {
            body->gameObject().setActive(true);
            body->setIsKinematic(false);
            Vec3 kick = Random::insideUnitSphere();
            body->setVelocity({kick.x * 2.5f, 1.5f + std::abs(kick.y), 1.5f + std::abs(kick.z) * 2});
            body->setAngularVelocity(Random::insideUnitSphere() * 4.0f);
            body->wakeUp();
        }
}
