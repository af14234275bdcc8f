/*
 * Keeps the lists of live bodies, colliders and wheels, and turns changes to them into flags that
 * a binding works off later. Adding or changing a component touches no Bullet object: it marks the
 * component and the shared state, and State::bind() does the work before the next step or query.
 * Removal also takes the Bullet object out of the world at once, so no step or query meets it
 * before the next binding. A fixed step must start with that binding, as the stages after it walk
 * the bodies and wheels it has put in place.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Engine& engine) : s_(std::make_unique<State>(engine)) {}
PhysicsSystem::~PhysicsSystem() {
    // Bullet objects are owned by the components; only take them out of the world here.
    auto& w = s_->world.world();
    // From the end, because each removal shrinks the array being walked and the lower indices stay
    // valid.
    for (int i = w.getNumCollisionObjects() - 1; i >= 0; --i)
        w.removeCollisionObject(w.getCollisionObjectArray()[i]);
}

// Creates nothing: an engine without the system gets the exception, so callers need no null check.
PhysicsSystem& PhysicsSystem::of(Engine& engine) {
    if (auto* s = engine.system<PhysicsSystem>()) return *s;
    throw std::logic_error(
        "a body or collider in an engine without physics: wire the engine with "
        "installEngineSystems (app/platform_setup.h) first");
}

PhysicsWorld& PhysicsSystem::world() {
    return s_->world;
}
Vec3 PhysicsSystem::gravity() const {
    return toVec3(s_->world.world().getGravity());
}
void PhysicsSystem::setGravity(const Vec3& g) {
    // Bullet hands a new world gravity to active bodies only, so the loop gives it to sleeping
    // ones as well. None is woken by it: a resting body feels the change once something else wakes
    // it.
    s_->world.world().setGravity(toBt(g));
    for (Rigidbody* rb : s_->bodies)
        if (rb->impl()->body && rb->useGravity()) rb->impl()->body->setGravity(toBt(g));
}

void PhysicsSystem::addBody(Rigidbody& rb) {
    s_->bodies.push_back(&rb);
    // A body enabled again rebuilds its compound, as its colliders may have changed in the
    // meantime.
    rb.impl()->shapeDirty = true;
    s_->bindingDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
    std::erase(s_->bodies, &rb);
    BodyImpl& b = *rb.impl();
    if (b.inWorld) s_->world.world().removeRigidBody(b.body.get());
    b.inWorld = false;
    b.shapeDirty = true;
    // Its colliders become static (or move to a body above) at the next binding; until then nothing
    // may reach the body through them.
    for (Collider* c : s_->colliders)
        if (c->impl()->body == &rb) {
            c->impl()->body = nullptr;
            c->impl()->dirty = true;
        }
    b.link.awakeAt = PhysicsLink::kTouched;
    s_->bindingDirty = true;
    s_->dirty = true;
}

// With shape the compound is rebuilt, without it the body is only re-added. bindingDirty stays as
// it is, since no collider changes owner here.
void PhysicsSystem::bodyChanged(Rigidbody& rb, bool shape) {
    BodyImpl& b = *rb.impl();
    (shape ? b.shapeDirty : b.filterDirty) = true;
    // Triggers riding on the body share its filtering.
    for (Collider* c : s_->colliders)
        if (c->impl()->body == &rb && c->impl()->object) c->impl()->dirty = true;
    s_->dirty = true;
}

void PhysicsSystem::addCollider(Collider& c) {
    ColliderImpl& ci = *c.impl();
    // Zero means no id yet, which is why the counter starts at 1. A collider that is removed and
    // added again keeps its first id.
    if (ci.id == 0) ci.id = s_->nextColliderId++;
    ci.dirty = true;
    s_->colliders.push_back(&c);
    s_->bindingDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::removeCollider(Collider& c) {
    std::erase(s_->colliders, &c);
    ColliderImpl& ci = *c.impl();
    if (ci.inWorld) s_->world.world().removeCollisionObject(ci.object.get());
    ci.inWorld = false;
    // Without an object of its own the collider's shape sits in the body's compound, which holds a
    // plain pointer to it.
    if (ci.body && !ci.object) {
        // Still a child of the body's compound until its rebuild: keep the shape alive until then.
        BodyImpl& b = *ci.body->impl();
        b.retired.push_back(std::move(ci.shape));
        b.shapeDirty = true;
    }
    ci.dirty = true;
    s_->contacts.forget(c);
    s_->bindingDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::colliderChanged(Collider& c) {
    c.impl()->dirty = true;
    s_->bindingDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::addWheel(WheelCollider& w) {
    s_->wheels.push_back(&w);
    s_->bindingDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::removeWheel(WheelCollider& w) {
    std::erase(s_->wheels, &w);
    s_->bindingDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::sync() {
    s_->bind();
}

void PhysicsSystem::fixedStep(float dt) {
    State& s = *s_;
    s.bind();
    s.pushMovedPoses();
    s.stepWheels(dt);

    // Bullet solves all bodies with one iteration count: the most any body in the world asks for.
    int iterations = 1;
    // Bodies asking for 6 and 12 make the step run 12. Those outside the world do not count, and
    // an empty world runs 1.
    for (Rigidbody* rb : s.bodies)
        if (rb->impl()->inWorld) iterations = std::max(iterations, rb->solverIterations());
    s.world.world().getSolverInfo().m_numIterations = iterations;

    s.applyDrag(dt);
    s.world.step(dt);
    // Counted before poses are pulled and contacts gathered, so both work with the number of the
    // step just taken, 1 for the first.
    ++s.steps;
    s.pullStepPoses();
    s.contacts.gather(*s.world.world().getDispatcher(), s.steps);
    s.contacts.deliver();
}

void PhysicsSystem::afterUpdate() {
    s_->interpolate();
}

namespace Physics {
// These act on the current engine's world and throw std::logic_error when it has no physics.
Vec3 gravity() {
    return PhysicsSystem::of(Engine::current()).gravity();
}
void setGravity(const Vec3& g) {
    PhysicsSystem::of(Engine::current()).setGravity(g);
}
}  // namespace Physics

void registerPhysicsTypes(TypeRegistry& r) {
    r.component<Rigidbody>("Rigidbody");
    r.component<BoxCollider>("BoxCollider");
    r.component<SphereCollider>("SphereCollider");
    r.component<CapsuleCollider>("CapsuleCollider");
    r.component<MeshCollider>("MeshCollider");
    r.component<WheelCollider>("WheelCollider");
}

}  // namespace engine
