/*
 * Each hard enough collision of a loose part moves the shared dust and sound to the first contact
 * point and plays them there, scaled by the impact speed, until the part's landings are used up.
 */
#include "game/missions/Rubble.h"

#include <glm/geometric.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace {
constexpr float kLandingSpeed = 2;  // m/s; slower touches are the part settling
constexpr int kLandingsHeard = 3;
}  // namespace

void Rubble::describe(TypeInfo<Rubble>& t) {
    t.field("dust", &Rubble::dust).field("sound", &Rubble::sound);
}

void Rubble::onCollisionEnter(const Collision& collision) {
    auto* body = gameObject().getComponent<Rigidbody>();
    if (!body || body->isKinematic() || landings_ >= kLandingsHeard || collision.contacts.empty()) return;
    float speed = glm::length(collision.relativeVelocity);
    if (speed < kLandingSpeed) return;
    // Counted only after the speed test, so gentle touches leave the three landings for real
    // impacts.
    ++landings_;
    Vec3 at = collision.contacts.front().point;
    if (ParticleSystem* puff = dust.get()) {
        puff->transform().setPosition(at);
        // 2 m/s gives 10 particles and a quarter of the volume; 8 m/s gives 22 and full volume.
        puff->emit(6 + static_cast<int>(speed * 2));
    }
    if (AudioSource* s = sound.get()) {
        s->transform().setPosition(at);
        s->playOneShot(clips::kImpact, std::min(1.0f, speed / 8));
    }
}
