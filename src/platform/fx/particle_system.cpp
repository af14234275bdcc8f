/*
 * Emits, moves, collides and ages one component's particles and turns the live ones into
 * billboards. Enabling registers it with the FxSystem; simulate() then emits what is due, moves
 * the particles, applies the collision hits and drops the dead. It rebuilds hits_, which
 * deliverHits() and hitCount() read, so it has to run before them. playing_ means the clock runs,
 * emitting_ that new particles may still come; past its duration a non-looping system keeps only
 * the first until its last particle dies.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/fx/fx_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace engine {

void ParticleSystem::describe(TypeInfo<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("burst", &ParticleSystem::burst)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("coneRadius", &ParticleSystem::coneRadius)
        .field("collisionEnabled", &ParticleSystem::collisionEnabled)
        .field("collidesWith", &ParticleSystem::collidesWith)
        .field("collisionKills", &ParticleSystem::collisionKills)
        .field("bounce", &ParticleSystem::bounce)
        .field("dampen", &ParticleSystem::dampen)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("additive", &ParticleSystem::additive);
    t.op("Play", &ParticleSystem::play).op("Stop", &ParticleSystem::stop).op("Clear", &ParticleSystem::clear);
}

void ParticleSystem::onEnable() {
    FxSystem::of(gameObject().engine()).add(*this);
    // Room for the full cap up front; simulate() sizes its sweep buffers from this capacity too. A
    // negative maxParticles counts as 0.
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    FxSystem::of(gameObject().engine()).remove(*this);
    clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::play() {
    // While already playing, play() keeps the clock and the emission debt and throws no second
    // burst.
    const bool restart = !playing_;
    playing_ = emitting_ = true;
    if (restart) {
        time_ = 0;
        emitDebt_ = 0;
        // Rounded to the nearest whole but not below one: a burst of 3 at a share of 0.1 rounds to
        // 0 and still asks for 1.
        if (burst > 0 && emissionEnabled)
            emit(std::max(1, static_cast<int>(std::lround(static_cast<float>(burst) * share()))));
    }
}

void ParticleSystem::stop() {
    // simulate() goes on moving the particles in flight. The next play() counts as a restart,
    // burst included.
    playing_ = emitting_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
    hits_.clear();
}

int ParticleSystem::hitCount(const GameObject& other) const {
    for (const Hit& h : hits_)
        if (h.object == &other) return h.particles;
    return 0;
}

float ParticleSystem::share() const {
    return collisionEnabled ? 1.0f : FxSystem::of(gameObject().engine()).emissionShare();
}

void ParticleSystem::emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    // At the rim disc has length 1, so an angle of 25 gives a slope of about 0.47, a lean of 25
    // degrees. The limit of 89 keeps the tangent finite.
    const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
    const int cap = static_cast<int>(std::ceil(static_cast<float>(std::max(maxParticles, 0)) * share()));
    // Negative when more particles live than the cap now allows, as after a drop in share(); the
    // loop then adds none.
    count = std::min(count, cap - particleCount());
    for (int i = 0; i < count; ++i) {
        // A point of the cone's base disc; the farther out, the more its direction leans outwards.
        const Vec2 disc = Random::insideUnitCircle();
        const Vec3 start = origin + rot * Vec3(disc * coneRadius, 0);
        const Vec3 dir = rot * glm::normalize(Vec3(disc * spread, 1));
        // The floor keeps the division by lifetime in collectBillboards() off zero.
        particles_.push_back(Particle{start, dir * startSpeed, 0, std::max(startLifetime, 0.001f)});
    }
}

void ParticleSystem::simulate(float dt, PhysicsSystem& physics) {
    hits_.clear();
    if (playing_) {
        time_ += dt;
        if (!looping && time_ >= duration) emitting_ = false;
        if (emitting_ && emissionEnabled) {
            // The fraction left over waits for later steps: 25 a second at full share and dt 0.02
            // owes 0.5 a step, so one particle comes every second step.
            emitDebt_ += std::max(rateOverTime, 0.0f) * share() * dt;
            const int whole = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(whole);
            emit(whole);
        }
    }

    const Vec3 pull = physics.gravity() * gravityModifier * dt;
    if (collisionEnabled && sweepHits_.capacity() < particles_.capacity()) {
        // Once, so that a jet's later steps allocate nothing however many of its particles hit.
        sweeps_.reserve(particles_.capacity());
        sweepHits_.reserve(particles_.capacity());
    }
    // Entry i belongs to particle i, and a hit's index leads back the same way, so nothing may be
    // erased or reordered before the hits are applied. Filled without collision too, as the new
    // positions are read from it.
    sweeps_.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity += pull;
        sweeps_[i] = ParticleSweep{p.position, p.position + p.velocity * dt};
    }
    sweepHits_.clear();
    if (collisionEnabled && !sweeps_.empty())
        physics.sweepParticles(sweeps_, static_cast<uint32_t>(collidesWith), sweepHits_);
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i].position = sweeps_[i].to;

    for (const ParticleHit& h : sweepHits_) {
        Particle& p = particles_[h.index];
        GameObject* other = &h.collider->gameObject();
        auto it = std::find_if(hits_.begin(), hits_.end(), [&](const Hit& x) { return x.object == other; });
        if (it == hits_.end())
            hits_.push_back(Hit{other, 1, h.point, h.normal});
        else
            it->particles++;
        if (collisionKills) {
            // Only marked dead here; erasing now would shift the indices of the hits still to
            // come.
            p.age = p.lifetime;
            continue;
        }
        // Bounce off the surface, a hair in front of it.
        const float into = glm::dot(p.velocity, h.normal);
        // With velocity (3, -4, 0), normal (0, 1, 0), bounce 0.5 and dampen 0.1, into is -4 and
        // along is (3, 0, 0), so the particle leaves at (2.7, 2, 0).
        const Vec3 along = p.velocity - into * h.normal;
        p.velocity = along * (1 - dampen) - into * bounce * h.normal;
        p.position = h.point + h.normal * 0.01f;
    }

    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::deliverHits() {
    GameObject& self = gameObject();
    for (const Hit& h : hits_) {
        // By index: a callback may add components, or destroy this object.
        for (size_t i = 0; i < self.components().size(); ++i) {
            // Leaves both loops, so the remaining hits go undelivered too.
            if (self.destroyRequested()) return;
            Component* c = self.components()[i].get();
            if (!c->destroyRequested()) c->onParticleCollision(*h.object);
        }
    }
}

void ParticleSystem::collectBillboards(std::vector<Billboard>& out) const {
    for (const Particle& p : particles_) {
        float alpha = startColor.a;
        // Falls evenly with age: 1 second into a lifetime of 5 leaves 0.8 of the start alpha.
        if (fadeOut) alpha *= 1 - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        out.push_back(Billboard{p.position.x, p.position.y, p.position.z, startSize,
                                Rgba{startColor.r, startColor.g, startColor.b, alpha}, additive});
    }
}

}  // namespace engine
