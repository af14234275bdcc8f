#pragma once
// Internal to the physics folder: what the physics system keeps, and the jobs of its fixed step,
// each in its own file (binding, pose sync, wheels, contacts, queries).
#include <cstdint>
#include <vector>

#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace engine {

struct PhysicsSystem::State {
    explicit State(Engine& e) : engine(e) {}
    Engine& engine;
    PhysicsWorld world;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    bool bindingDirty = true;
    bool dirty = true;  // anything at all to rebuild before the next step or query
    uint32_t nextColliderId = 1;
    uint64_t steps = 0;  // fixed steps taken, for telling which bodies slept through one

    ContactTracker contacts;
    std::vector<const btCollisionObject*> candidates;
    std::vector<btVector3> candidateBounds;

    // physics_binding.cpp: which body every collider and wheel belongs to, and the Bullet objects.
    void bind();
    void rebuildBody(Rigidbody& rb);
    void addBodyToWorld(Rigidbody& rb);
    void rebuildCollider(Collider& c);
    void moveStandalone(Collider& c);

    // physics_pose_sync.cpp: poses between objects and Bullet, drag, interpolation.
    void pushMovedPoses();
    void applyDrag(float dt);
    void pullStepPoses();
    void interpolate();

    // physics_wheels.cpp
    void stepWheels(float dt);
};

}  // namespace engine
