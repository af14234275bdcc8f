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
    std::vector<Collider*> movedColliders;  // may have moved since their last pose push
    std::vector<WheelCollider*> wheels;
    // What the next binding must look at, so that adding one collider costs the same in a world of
    // ten as in a world of ten thousand.
    std::vector<Collider*> pendingOwners;  // colliders whose body may have changed
    std::vector<Collider*> queuedColliders;
    std::vector<Rigidbody*> queuedBodies;
    std::vector<Rigidbody*> wheelBodies;  // bodies that have wheels
    bool wheelsDirty = true;
    bool dirty = true;  // anything at all to rebuild before the next step or query
    uint32_t nextColliderId = 1;
    uint64_t steps = 0;  // fixed steps taken, for telling which bodies slept through one

    ContactTracker contacts;
    std::vector<const btCollisionObject*> candidates;
    std::vector<btVector3> candidateBounds;
    std::vector<uint32_t> runCandidates;  // those a run of particles may meet

    // physics_binding.cpp: which body every collider and wheel belongs to, and the Bullet objects.
    void bind();
    void rebindOwner(Collider& c);
    void rebindWheels();
    void queueOwner(Collider& c);
    void queueCollider(Collider& c);
    void queueBody(Rigidbody& rb);
    void unqueue(Collider& c);
    void unqueue(Rigidbody& rb);
    bool isRegistered(const Collider& c) const;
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
