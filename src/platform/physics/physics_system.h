#pragma once
// The physics world as an engine system. Each fixed step, after the fixed updates: transforms that
// were moved are copied to their bodies, wheels push their bodies, drag is applied, Bullet steps once
// by exactly the fixed step, bodies write their poses back, and then the step's contacts and
// overlaps are delivered (exits, enters, stays, then collision enters).
//
// Bodies and colliders find it themselves (it is created with the first of them); an application
// that wants a fixed order of systems adds it before the particle system.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;
class PhysicsWorld;

// A short movement of a particle tested against the world, and what it hit.
struct ParticleSweep {
    Vec3 from{0};
    Vec3 to{0};
};
struct ParticleHit {
    uint32_t index = 0;  // into the sweeps
    float fraction = 0;  // along from..to
    Vec3 point{0};
    Vec3 normal{0};
    Collider* collider = nullptr;
};

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    static PhysicsSystem& of(Engine& engine);

    void fixedStep(float dt) override;
    void afterUpdate() override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* hit);
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    uint32_t layerMask, RaycastHit& hit);
    // Tests many short segments at once against solid colliders on the mask's layers; hits are
    // appended to out. Used by particle systems in their fixed step.
    void sweepParticles(std::span<const ParticleSweep> sweeps, uint32_t layerMask,
                        std::vector<ParticleHit>& out);

    // Called by the components.
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // Re-added (or, with shape, rebuilt) before the next step or query.
    void bodyChanged(Rigidbody& body, bool shape = false);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);

    PhysicsWorld& world();
    // Brings Bullet up to date with the components; every query does this first.
    void sync();

private:
    struct State;
    std::unique_ptr<State> s_;
};

class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
