#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace engine {
namespace {

// Manifold points closer than this count as touching; Bullet keeps points a little beyond contact.
constexpr float kTouching = 0.01f;

struct RawContact {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    ContactPoint point;  // normal points from b towards a
};

struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    uint32_t firstContact, contactCount;
};

enum class EventKind { Exit, Enter, Stay, CollisionEnter };
struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    uint32_t firstContact, contactCount;
};

bool isDynamic(const Rigidbody* rb) {
    return rb && !rb->isKinematic();
}

Rigidbody* ownerBody(const Collider& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

float shapeVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    return std::max(e.x() * e.y() * e.z(), 1e-6f);
}

bool segmentHitsBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
        float d = to[axis] - from[axis];
        if (std::abs(d) < 1e-9f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - from[axis]) / d, b = (hi[axis] - from[axis]) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// The children of one body may sit on different layers, so layers are checked per child.
struct LayerFilter : RayFilter {
    uint32_t mask = 0;
    bool acceptPart(const btCollisionObject* o, int part) const override {
        const PhysicsLink* link = linkOf(o);
        const Collider* c = link ? link->colliderAt(part) : nullptr;
        return c && (mask & (1u << c->gameObject().layer()));
    }
};

struct Candidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (linkOf(o) && !isTriggerObject(o) && proxy->m_collisionFilterMask != 0) out->push_back(o);
        return true;
    }
};

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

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

    std::vector<RawContact> raw;
    std::vector<Pair> pairs, previous;
    std::vector<ContactPoint> contacts, previousContacts;
    std::vector<Event> events;
    std::vector<const btCollisionObject*> candidates;
    std::vector<btVector3> candidateBounds;

    void bind();
    void rebuildBody(Rigidbody& rb);
    void addBodyToWorld(Rigidbody& rb);
    void rebuildCollider(Collider& c);
    void moveStandalone(Collider& c);
    void gatherContacts();
    void deliver();
    void sendTo(GameObject& g, EventKind kind, Collider& other, const Collision* collision);
    void deliverSide(const Event& e, Collider& self, Collider& other, float normalSign);
    void forget(const Collider& c);
};

PhysicsSystem::PhysicsSystem(Engine& engine) : s_(std::make_unique<State>(engine)) {}
PhysicsSystem::~PhysicsSystem() {
    // Bullet objects are owned by the components; only take them out of the world here.
    auto& w = s_->world.world();
    for (int i = w.getNumCollisionObjects() - 1; i >= 0; --i)
        w.removeCollisionObject(w.getCollisionObjectArray()[i]);
}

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
    s_->world.world().setGravity(toBt(g));
    for (Rigidbody* rb : s_->bodies)
        if (rb->impl()->body && rb->useGravity()) rb->impl()->body->setGravity(toBt(g));
}

void PhysicsSystem::addBody(Rigidbody& rb) {
    s_->bodies.push_back(&rb);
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
    s_->bindingDirty = true;
    s_->dirty = true;
}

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
    if (ci.body && !ci.object) {
        // Still a child of the body's compound until its rebuild: keep the shape alive until then.
        BodyImpl& b = *ci.body->impl();
        b.retired.push_back(std::move(ci.shape));
        b.shapeDirty = true;
    }
    ci.dirty = true;
    s_->forget(c);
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

void PhysicsSystem::State::forget(const Collider& c) {
    std::erase_if(previous, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

// Works out which body every collider and wheel belongs to, and rebuilds what changed.
void PhysicsSystem::State::bind() {
    if (!dirty) return;
    dirty = false;
    if (bindingDirty) {
        bindingDirty = false;
        std::vector<std::vector<Collider*>> parts(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->impl()->bindIndex = i;
        for (Collider* c : colliders) {
            ColliderImpl& ci = *c->impl();
            Rigidbody* owner = ownerBody(*c);
            bool part = owner && !c->isTrigger() && c->canMove();
            if (part) parts[owner->impl()->bindIndex].push_back(c);
            bool standalone = !part;
            if (ci.body != owner || standalone != static_cast<bool>(ci.object)) ci.dirty = true;
            ci.body = owner;
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodyImpl& b = *bodies[i]->impl();
            if (b.parts != parts[i]) {
                b.parts = std::move(parts[i]);
                b.shapeDirty = true;
            }
            b.wheels.clear();
        }
        for (WheelCollider* w : wheels)
            if (Rigidbody* rb = w->attachedRigidbody()) rb->impl()->wheels.push_back(w);
        for (Rigidbody* rb : bodies) {
            BodyImpl& b = *rb->impl();
            b.wheelInputs.resize(b.wheels.size());
            b.wheelStates.resize(b.wheels.size());
        }
    }
    for (Collider* c : colliders)
        if (c->impl()->dirty) rebuildCollider(*c);
    for (Rigidbody* rb : bodies) {
        BodyImpl& b = *rb->impl();
        if (b.shapeDirty)
            rebuildBody(*rb);
        else if (b.filterDirty)
            addBodyToWorld(*rb);
    }
}

void PhysicsSystem::State::rebuildCollider(Collider& c) {
    ColliderImpl& ci = *c.impl();
    ci.dirty = false;
    if (ci.inWorld) world.world().removeCollisionObject(ci.object.get());
    ci.inWorld = false;
    const bool part = ci.body && !c.isTrigger() && c.canMove();
    if (part) {
        // Its shape lives in the body's compound, rebuilt with the body.
        if (ci.object) ci.object.reset();
        ci.body->impl()->shapeDirty = true;
        return;
    }
    if (ci.body && !c.isTrigger())
        Log::warning("MeshCollider on '" + c.gameObject().path() +
                     "' is not convex, so it cannot move with its body; it stays where it is");
    ci.shape = c.makeShape(c.transform().lossyScale());
    if (!ci.object) ci.object = std::make_unique<btCollisionObject>();
    ci.object->setCollisionShape(ci.shape.get());
    ci.link = PhysicsLink{ci.body, &c, nullptr};
    setLink(ci.object.get(), &ci.link);
    int flags = ci.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ci.object->setCollisionFlags(flags);
    int grp = c.isTrigger() ? (ci.body ? group::kBodyTrigger : group::kStaticTrigger) : group::kStatic;
    int mask = grp == group::kBodyTrigger ? group::kAll : group::kStaticMask;
    if (ci.body && !ci.body->detectCollisions()) mask = 0;
    moveStandalone(c);
    // Static things rest, so Bullet does not revisit their contacts with bodies at rest either (those
    // contacts, and the overlaps of sleeping bodies, stay as they were). Moving one wakes it.
    if (!ci.body) ci.object->forceActivationState(ISLAND_SLEEPING);
    world.world().addCollisionObject(ci.object.get(), grp, mask);
    ci.inWorld = true;
}

void PhysicsSystem::State::moveStandalone(Collider& c) {
    ColliderImpl& ci = *c.impl();
    Transform& t = c.transform();
    ci.object->setWorldTransform(toBt(t.transformPoint(c.center()), t.rotation()));
    ci.stamp = c.transform().version();
    if (ci.inWorld) {
        world.world().updateSingleAabb(ci.object.get());
        ci.object->forceActivationState(ACTIVE_TAG);
    }
}

void PhysicsSystem::State::rebuildBody(Rigidbody& rb) {
    BodyImpl& b = *rb.impl();
    if (b.inWorld) world.world().removeRigidBody(b.body.get());
    b.inWorld = false;
    b.shapeDirty = false;

    Transform& t = rb.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    const Quat inv = glm::conjugate(rot);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    std::vector<btTransform> locals;
    Vec3 weighted{0};
    float volume = 0;
    for (Collider* c : b.parts) {
        ColliderImpl& ci = *c->impl();
        ci.shape = c->makeShape(c->transform().lossyScale());
        Vec3 local = inv * (c->transform().transformPoint(c->center()) - pos);
        locals.push_back(toBt(local, inv * c->transform().rotation()));
        float v = shapeVolume(*ci.shape);
        weighted += local * v;
        volume += v;
    }
    b.comLocal = rb.automaticCenterOfMass() ? (volume > 0 ? weighted / volume : Vec3(0)) : rb.centerOfMass();
    for (size_t i = 0; i < b.parts.size(); ++i) {
        btTransform local = locals[i];
        local.setOrigin(local.getOrigin() - toBt(b.comLocal));
        compound->addChildShape(local, b.parts[i]->impl()->shape.get());
    }
    b.compound = std::move(compound);
    b.retired.clear();

    btCollisionShape* shape = b.compound.get();
    // One collider sitting on the centre of mass needs no compound around it, and Bullet is quicker without.
    if (b.parts.size() == 1 && b.compound->getChildTransform(0).getOrigin().length2() < 1e-10f &&
        b.compound->getChildTransform(0).getRotation().getAngle() < 1e-4f)
        shape = b.parts[0]->impl()->shape.get();
    if (b.parts.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.25f);
        shape = b.placeholder.get();
    }
    if (!b.body) {
        b.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(rb.mass(), nullptr, shape));
        b.body->setDamping(0, 0);  // drag is ours, with its own formula
        b.body->setSleepingThresholds(0.15f, 0.15f);
    }
    b.body->setCollisionShape(shape);
    b.link = PhysicsLink{&rb, nullptr, &b.parts};
    setLink(b.body.get(), &b.link);
    btTransform pose = toBt(pos + rot * b.comLocal, rot);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.stamp = rb.transform().version();
    b.curPosition = b.prevPosition = pos;
    b.curRotation = b.prevRotation = rot;
    addBodyToWorld(rb);
}

void PhysicsSystem::State::addBodyToWorld(Rigidbody& rb) {
    BodyImpl& b = *rb.impl();
    btRigidBody& body = *b.body;
    if (b.inWorld) world.world().removeRigidBody(&body);
    b.filterDirty = false;

    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (rb.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, inertia);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        float m = std::max(rb.mass(), 1e-4f);
        if (b.parts.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * m);
        else
            b.body->getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);

    using namespace RigidbodyConstraints;
    const int c = rb.constraints();
    body.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());

    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous && !b.parts.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const float r = 0.5f * std::min({hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()});
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.4f);
    } else {
        body.setCcdMotionThreshold(0);
    }

    const int grp = rb.isKinematic() ? group::kKinematic : group::kDynamic;
    const int mask = rb.detectCollisions() && !b.parts.empty() ? group::kAll : 0;
    world.world().addRigidBody(&body, grp, mask);
    if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

void PhysicsSystem::sync() {
    s_->bind();
}

void PhysicsSystem::stepWheels(float dt) {
    State& s = *s_;
    for (Rigidbody* rb : s.bodies) {
        BodyImpl& b = *rb->impl();
        if (b.wheels.empty() || !b.inWorld) continue;
        bool driven = false;
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            const WheelCollider& w = *b.wheels[i];
            const Transform& t = w.transform();
            const Vec3 up = t.up();
            WheelInputs& in = b.wheelInputs[i];
            in.origin = toBt(t.transformPoint(w.center));
            in.up = toBt(up);
            in.forward = toBt(angleAxis(w.steerAngle, up) * t.forward());
            in.radius = std::max(w.radius, 0.01f);
            in.mass = w.mass;
            in.suspensionDistance = w.suspensionDistance;
            in.forceAppPointDistance = w.forceAppPointDistance;
            in.dampingRate = w.wheelDampingRate;
            in.spring = w.suspensionSpring;
            in.forwardFriction = w.forwardFriction;
            in.sidewaysFriction = w.sidewaysFriction;
            in.motorTorque = w.motorTorque;
            in.brakeTorque = w.brakeTorque;
            driven = driven || w.motorTorque != 0;
        }
        // A sleeping body ignores what its wheels do, so any drive wakes it.
        if (driven && !rb->isKinematic()) b.body->activate();
        engine::stepWheels(s.world.world(), *b.body, b.wheelInputs, b.wheelStates, dt);
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i];
            const WheelState& st = b.wheelStates[i];
            w.grounded_ = st.grounded;
            w.sliding_ = st.sliding;
            w.locked_ = st.locked;
            w.compression_ = st.compression;
            w.spinAngle_ = st.spinAngle;
            w.angularVelocity_ = st.angularVelocity;
            const PhysicsLink* link = st.ground ? linkOf(st.ground) : nullptr;
            w.hit_ = WheelHit{toVec3(st.point), toVec3(st.normal), st.suspensionForce,
                              st.forwardSlip,   st.sidewaysSlip,   link ? link->colliderAt(0) : nullptr};
        }
    }
}

void PhysicsSystem::fixedStep(float dt) {
    State& s = *s_;
    s.bind();

    for (Collider* c : s.colliders) {
        ColliderImpl& ci = *c->impl();
        if (ci.inWorld && c->transform().version() != ci.stamp) s.moveStandalone(*c);
    }
    for (Rigidbody* rb : s.bodies) {
        BodyImpl& b = *rb->impl();
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Transform& t = rb->transform();
        if (b.hasTarget) {
            body.setWorldTransform(toBt(b.targetPosition + b.targetRotation * b.comLocal, b.targetRotation));
            if (!rb->isKinematic()) body.activate();
        } else if (rb->transform().version() != b.stamp) {
            // Someone moved the object: the body goes with it.
            const Quat rot = t.rotation();
            btTransform pose = toBt(t.position() + rot * b.comLocal, rot);
            body.setWorldTransform(pose);
            if (!rb->isKinematic()) {
                body.setInterpolationWorldTransform(pose);
                body.activate();
            }
            s.world.world().updateSingleAabb(&body);
        }
    }

    stepWheels(dt);

    // Bullet solves all bodies with one iteration count: the most any body in the world asks for.
    int iterations = 1;
    for (Rigidbody* rb : s.bodies)
        if (rb->impl()->inWorld) iterations = std::max(iterations, rb->solverIterations());
    s.world.world().getSolverInfo().m_numIterations = iterations;

    for (Rigidbody* rb : s.bodies) {
        BodyImpl& b = *rb->impl();
        if (!b.inWorld || rb->isKinematic()) continue;
        btRigidBody& body = *b.body;
        if (!body.isActive()) {
            b.preStepVelocity = Vec3(0);
            continue;
        }
        btVector3 v = body.getLinearVelocity() / (1 + rb->drag() * dt);
        btVector3 w = body.getAngularVelocity() / (1 + rb->angularDrag() * dt);
        if (w.length() > rb->maxAngularVelocity()) w *= rb->maxAngularVelocity() / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        b.preStepVelocity = toVec3(v);
    }

    s.world.step(dt);

    for (Rigidbody* rb : s.bodies) {
        BodyImpl& b = *rb->impl();
        if (!b.inWorld) continue;
        const bool moved = b.hasTarget || (!rb->isKinematic() && b.body->isActive());
        b.hasTarget = false;
        b.prevPosition = b.curPosition;
        b.prevRotation = b.curRotation;
        if (!moved) continue;
        const btTransform& pose = b.body->getWorldTransform();
        const Quat rot = toQuat(pose.getRotation());
        const Vec3 pos = toVec3(pose.getOrigin()) - rot * b.comLocal;
        rb->transform().setPositionAndRotation(pos, rot);
        b.curPosition = pos;
        b.curRotation = rot;
        b.stamp = rb->transform().version();
    }

    s.gatherContacts();
    s.deliver();
}

void PhysicsSystem::afterUpdate() {
    // Interpolated bodies are drawn between their last two steps, by how far time has run past the last one.
    State& s = *s_;
    const float alpha =
        std::clamp(static_cast<float>(s.engine.timeState().fixedAccumulator / Time::kFixedStep), 0.0f, 1.0f);
    for (Rigidbody* rb : s.bodies) {
        BodyImpl& b = *rb->impl();
        if (rb->interpolation() != RigidbodyInterpolation::Interpolate || !b.inWorld || rb->isKinematic())
            continue;
        if (b.prevPosition == b.curPosition && b.prevRotation == b.curRotation) continue;
        if (rb->transform().version() != b.stamp) continue;  // moved by gameplay since the step: leave it
        rb->transform().setPositionAndRotation(glm::mix(b.prevPosition, b.curPosition, alpha),
                                               glm::slerp(b.prevRotation, b.curRotation, alpha));
        b.stamp = rb->transform().version();
    }
}

void PhysicsSystem::State::gatherContacts() {
    raw.clear();
    btDispatcher& dispatcher = *world.world().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
        const PhysicsLink* l0 = linkOf(mf->getBody0());
        const PhysicsLink* l1 = linkOf(mf->getBody1());
        if (!l0 || !l1) continue;
        for (int p = 0; p < mf->getNumContacts(); ++p) {
            const btManifoldPoint& pt = mf->getContactPoint(p);
            if (pt.getDistance() > kTouching) continue;
            Collider* c0 = l0->colliderAt(pt.m_index0);
            Collider* c1 = l1->colliderAt(pt.m_index1);
            if (!c0 || !c1) continue;
            Rigidbody* b0 = c0->impl()->body;
            Rigidbody* b1 = c1->impl()->body;
            if (b0 && b0 == b1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            if (!trigger && !isDynamic(b0) && !isDynamic(b1)) continue;
            const bool flip = c1->impl()->id < c0->impl()->id;
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            ContactPoint cp{toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), toVec3(n),
                            pt.getDistance()};
            uint64_t key = (static_cast<uint64_t>(a->impl()->id) << 32) | b->impl()->id;
            raw.push_back(RawContact{key, a, b, trigger, cp});
        }
    }
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) { return x.key < y.key; });

    pairs.clear();
    contacts.clear();
    for (const RawContact& r : raw) {
        if (pairs.empty() || pairs.back().key != r.key)
            pairs.push_back(Pair{r.key, r.a, r.b, r.trigger, static_cast<uint32_t>(contacts.size()), 0});
        contacts.push_back(r.point);
        pairs.back().contactCount++;
    }

    // Sleeping bodies keep their overlaps: Bullet does not revisit a pair whose bodies are both at rest.
    events.clear();
    size_t i = 0, j = 0;
    while (i < previous.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < previous.size() && previous[i].key < pairs[j].key)) {
            const Pair& p = previous[i++];
            if (p.trigger) events.push_back(Event{EventKind::Exit, p.a, p.b, 0, 0});
        } else if (i == previous.size() || pairs[j].key < previous[i].key) {
            const Pair& p = pairs[j++];
            events.push_back(Event{p.trigger ? EventKind::Enter : EventKind::CollisionEnter, p.a, p.b,
                                   p.firstContact, p.contactCount});
        } else {
            const Pair& was = previous[i++];
            const Pair& p = pairs[j++];
            if (p.trigger && was.trigger)
                events.push_back(Event{EventKind::Stay, p.a, p.b, 0, 0});
            else if (p.trigger)
                events.push_back(Event{EventKind::Enter, p.a, p.b, 0, 0});
            else if (was.trigger)
                events.push_back(Event{EventKind::CollisionEnter, p.a, p.b, p.firstContact, p.contactCount});
        }
    }
    std::swap(previous, pairs);
}

void PhysicsSystem::State::sendTo(GameObject& g, EventKind kind, Collider& other,
                                  const Collision* collision) {
    if (g.destroyRequested()) return;
    // By index: a callback may add components.
    for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (c->destroyRequested() || g.destroyRequested()) continue;
        switch (kind) {
            case EventKind::Exit:
                c->onTriggerExit(other);
                break;
            case EventKind::Enter:
                c->onTriggerEnter(other);
                break;
            case EventKind::Stay:
                c->onTriggerStay(other);
                break;
            case EventKind::CollisionEnter:
                c->onCollisionEnter(*collision);
                break;
        }
    }
}

void PhysicsSystem::State::deliverSide(const Event& e, Collider& self, Collider& other, float normalSign) {
    Collision collision;
    const Collision* cp = nullptr;
    Rigidbody* selfBody = self.impl()->body;
    if (e.kind == EventKind::CollisionEnter) {
        Rigidbody* otherBody = other.impl()->body;
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        collision.rigidbody = otherBody;
        for (uint32_t k = 0; k < e.contactCount; ++k) {
            ContactPoint p = contacts[e.firstContact + k];
            p.normal *= normalSign;
            collision.contacts.push_back(p);
        }
        Vec3 vs = selfBody && !selfBody->isKinematic() ? selfBody->impl()->preStepVelocity : Vec3(0);
        Vec3 vo = otherBody && !otherBody->isKinematic() ? otherBody->impl()->preStepVelocity : Vec3(0);
        collision.relativeVelocity = vs - vo;
        cp = &collision;
    }
    sendTo(self.gameObject(), e.kind, other, cp);
    if (selfBody && &selfBody->gameObject() != &self.gameObject())
        sendTo(selfBody->gameObject(), e.kind, other, cp);
}

void PhysicsSystem::State::deliver() {
    // Exits first, so that leaving one zone and entering the next in the same step ends inside.
    // The event list is fixed before the first callback: what callbacks change shows next step.
    static constexpr EventKind kOrder[] = {EventKind::Exit, EventKind::Enter, EventKind::Stay,
                                           EventKind::CollisionEnter};
    for (EventKind kind : kOrder) {
        for (size_t i = 0; i < events.size(); ++i) {
            const Event e = events[i];
            if (e.kind != kind) continue;
            deliverSide(e, *e.a, *e.b, 1);
            deliverSide(e, *e.b, *e.a, -1);
        }
    }
}

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                            QueryTriggers triggers, RaycastHit* hit) {
    sync();
    const Vec3 dir = normalized(direction);
    if (dir == Vec3(0)) return false;
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    LayerFilter filter;
    filter.mask = layerMask;
    filter.hitTriggers = triggers == QueryTriggers::Collide;
    RayHit ray;
    if (!castRay(s_->world.world(), from, to, filter, ray)) return false;
    if (hit) {
        hit->point = toVec3(ray.point);
        hit->normal = toVec3(ray.normal);
        hit->distance = ray.fraction * reach;
        hit->collider = linkOf(ray.object)->colliderAt(ray.part);
        hit->rigidbody = hit->collider->impl()->body;
    }
    return true;
}

void PhysicsSystem::sweepParticles(std::span<const ParticleSweep> sweeps, uint32_t layerMask,
                                   std::vector<ParticleHit>& out) {
    if (sweeps.empty()) return;
    sync();
    State& s = *s_;
    btVector3 lo = toBt(sweeps[0].from), hi = lo;
    for (const ParticleSweep& sw : sweeps) {
        for (const Vec3& p : {sw.from, sw.to}) {
            lo.setMin(toBt(p));
            hi.setMax(toBt(p));
        }
    }
    s.candidates.clear();
    Candidates collect;
    collect.out = &s.candidates;
    s.world.world().getBroadphase()->aabbTest(lo, hi, collect);
    // Standalone colliders on other layers can be dropped before the per-particle loop.
    std::erase_if(s.candidates, [&](const btCollisionObject* o) {
        const Collider* c = linkOf(o)->collider;
        return c && !(layerMask & (1u << c->gameObject().layer()));
    });
    if (s.candidates.empty()) return;
    s.candidateBounds.resize(s.candidates.size() * 2);
    for (size_t k = 0; k < s.candidates.size(); ++k)
        s.candidates[k]->getCollisionShape()->getAabb(s.candidates[k]->getWorldTransform(),
                                                      s.candidateBounds[2 * k], s.candidateBounds[2 * k + 1]);

    LayerFilter filter;
    filter.mask = layerMask;
    for (uint32_t i = 0; i < sweeps.size(); ++i) {
        const btVector3 from = toBt(sweeps[i].from), to = toBt(sweeps[i].to);
        if ((to - from).length2() < 1e-12f) continue;
        RayHit ray;
        for (size_t k = 0; k < s.candidates.size(); ++k)
            if (segmentHitsBox(from, to, s.candidateBounds[2 * k], s.candidateBounds[2 * k + 1]))
                rayTestObject(s.candidates[k], from, to, filter, ray);
        if (ray.object)
            out.push_back(ParticleHit{i, ray.fraction, toVec3(ray.point), toVec3(ray.normal),
                                      linkOf(ray.object)->colliderAt(ray.part)});
    }
}

namespace Physics {
bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsSystem::of(Engine::current())
        .raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             QueryTriggers triggers) {
    return PhysicsSystem::of(Engine::current())
        .raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}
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
