#pragma once
// Particles: emitted from a cone along the object's forward axis, moved in the fixed step under
// gravity, and, with collision on, stopped or bounced by solid colliders. Once per fixed step every
// component on this object is told, through onParticleCollision, of each object the particles hit
// (hitCount says how many particles hit it).
//
// Scene fields:
//   playOnAwake       starts whenever the object becomes active
//   looping, duration seconds of one cycle; a system that does not loop stops emitting after it
//   emissionEnabled   emission on or off (a playing system with emission off only lets its particles die)
//   rateOverTime      particles per second
//   burst             particles thrown out at once when it starts playing
//   maxParticles
//   startLifetime     seconds; startSpeed metres per second; startSize metres; startColor
//   gravityModifier   share of the world's gravity acting on the particles
//   coneAngle         degrees off the axis at the rim; coneRadius metres
//   collisionEnabled  collide with solid colliders (not triggers) on the layers of collidesWith (a mask)
//   collisionKills    a particle that hits dies; otherwise it bounces, keeping `bounce` of its speed
//                     into the surface and losing `dampen` of its speed along it
//   fadeOut           fades to transparent over its life; additive glows (flames, sparks)
// Without collision, rate, burst and cap are thinned to the effects system's emission share.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_system.h"
#include "platform/render/billboard.h"

namespace engine {

class ParticleSystem : public Component {
public:
    static void describe(TypeInfo<ParticleSystem>& t);

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;
    bool emissionEnabled = true;
    float rateOverTime = 10;
    int burst = 0;
    int maxParticles = 1000;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    float gravityModifier = 0;
    float coneAngle = 25;
    float coneRadius = 1;
    bool collisionEnabled = false;
    int collidesWith = -1;
    bool collisionKills = true;
    float bounce = 0.5f;
    float dampen = 0.1f;
    bool fadeOut = true;
    bool additive = false;

    void play();
    // Stops emitting; the particles in flight live out their lives.
    void stop();
    void clear();
    // Throws out count particles now, from where the object is, whatever the emission settings.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // The objects hit in the last fixed step and by how many particles.
    struct Hit {
        GameObject* object;
        int particles;
        Vec3 point;  // where the first of them struck
        Vec3 normal;
    };
    const std::vector<Hit>& lastHits() const { return hits_; }
    int hitCount(const GameObject& other) const;

    void onEnable() override;
    void onDisable() override;

    // Called by the particle system service.
    void simulate(float dt, PhysicsSystem& physics);
    void deliverHits();
    void collectBillboards(std::vector<Billboard>& out) const;

private:
    float share() const;
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };

    std::vector<Particle> particles_;
    std::vector<ParticleSweep> sweeps_;
    std::vector<ParticleHit> sweepHits_;
    std::vector<Hit> hits_;
    float emitDebt_ = 0;
    float time_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
