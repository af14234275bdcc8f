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

namespace {

// Removes in constant time; the lists' order means nothing.
template <class T>
void swapRemove(std::vector<T*>& list, T& item) {
    const size_t i = item.impl()->listIndex;
    list[i] = list.back();
    list[i]->impl()->listIndex = i;
    list.pop_back();
}

}  // namespace

void PhysicsSystem::addBody(Rigidbody& rb) {
    State& s = *s_;
    rb.impl()->listIndex = s.bodies.size();
    s.bodies.push_back(&rb);
    rb.impl()->shapeDirty = true;
    s.queueBody(rb);
    // Colliders below it may belong to it now instead of a body above or the static world.
    std::vector<Collider*> below;
    rb.gameObject().getComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (s.isRegistered(*c)) s.queueOwner(*c);
    s.wheelsDirty = true;
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
    State& s = *s_;
    swapRemove(s.bodies, rb);
    s.unqueue(rb);
    BodyImpl& b = *rb.impl();
    if (b.inWorld) s.world.world().removeRigidBody(b.body.get());
    b.inWorld = false;
    b.shapeDirty = true;
    // Its colliders become static (or move to a body above) at the next binding; until then nothing
    // may reach the body through them.
    for (Collider* c : b.owned) {
        ColliderImpl& ci = *c->impl();
        ci.body = nullptr;
        ci.part = false;
        ci.dirty = true;
        s.queueOwner(*c);
        s.queueCollider(*c);
    }
    b.owned.clear();
    b.parts.clear();
    b.wheels.clear();
    std::erase(s.wheelBodies, &rb);
    b.link.awakeAt = PhysicsLink::kTouched;
    s.wheelsDirty = true;
}

void PhysicsSystem::bodyChanged(Rigidbody& rb, bool shape) {
    BodyImpl& b = *rb.impl();
    (shape ? b.shapeDirty : b.filterDirty) = true;
    s_->queueBody(rb);
    // Triggers riding on the body share its filtering.
    for (Collider* c : b.owned)
        if (c->impl()->object) {
            c->impl()->dirty = true;
            s_->queueCollider(*c);
        }
}

void PhysicsSystem::addCollider(Collider& c) {
    State& s = *s_;
    ColliderImpl& ci = *c.impl();
    if (ci.id == 0) ci.id = s.nextColliderId++;
    ci.listIndex = s.colliders.size();
    s.colliders.push_back(&c);
    ci.self = &c;
    ci.movedList = &s.movedColliders;
    ci.listenTo(c.transform());
    ci.transformChanged();  // its pose is compared at the next push, as a moved one's is
    ci.dirty = true;
    s.queueOwner(c);
    s.queueCollider(c);
}

void PhysicsSystem::removeCollider(Collider& c) {
    State& s = *s_;
    swapRemove(s.colliders, c);
    s.unqueue(c);
    ColliderImpl& ci = *c.impl();
    ci.stopListening(c.transform());
    ci.movedList = nullptr;
    if (ci.listedMoved) std::erase(s.movedColliders, &c);
    ci.listedMoved = false;
    if (ci.inWorld) s.world.world().removeCollisionObject(ci.object.get());
    ci.inWorld = false;
    if (ci.body) {
        BodyImpl& b = *ci.body->impl();
        std::erase(b.owned, &c);
        if (ci.part) {
            // Still a child of the body's compound until its rebuild: keep the shape alive until then.
            std::erase(b.parts, &c);
            b.retired.push_back(std::move(ci.shape));
            b.shapeDirty = true;
            s.queueBody(*ci.body);
        }
    }
    ci.body = nullptr;
    ci.part = false;
    ci.dirty = true;
    s.contacts.forget(c);
}

void PhysicsSystem::colliderChanged(Collider& c) {
    c.impl()->dirty = true;
    s_->queueOwner(c);
    s_->queueCollider(c);
}

void PhysicsSystem::addWheel(WheelCollider& w) {
    s_->wheels.push_back(&w);
    s_->wheelsDirty = true;
    s_->dirty = true;
}

void PhysicsSystem::removeWheel(WheelCollider& w) {
    std::erase(s_->wheels, &w);
    s_->wheelsDirty = true;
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