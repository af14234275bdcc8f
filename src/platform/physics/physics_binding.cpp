/*
 * Turns queued changes to colliders and bodies into Bullet objects. A change only marks and
 * queues; bind() later settles which body each collider belongs to, then rebuilds colliders, and
 * last rebuilds or re-adds bodies, since the earlier stages queue work for the later ones. A
 * collider ends up either as a child of its body's compound or as a Bullet object of its own. The
 * queues hold plain pointers, so colliders and bodies must be unqueued before they are destroyed.
 */
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace engine {
namespace {

// Climbs from the collider's own object through its parents. A disabled body is passed over, so
// the collider may go to one further up.
Rigidbody* ownerBody(const Collider& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// Volume of the shape's bounding box, which serves as its weight in the centre of mass. The floor
// keeps a flat shape from weighing nothing.
float shapeVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    return std::max(e.x() * e.y() * e.z(), 1e-6f);
}

}  // namespace

// Brings the Bullet side up to date with what changed since the last binding: only the colliders and
// bodies queued by the changes are looked at.
void PhysicsSystem::State::bind() {
    if (!dirty) return;
    dirty = false;
    // A rebind can queue more owners only through bodies, never colliders, so one pass is enough.
    for (size_t i = 0; i < pendingOwners.size(); ++i) rebindOwner(*pendingOwners[i]);
    pendingOwners.clear();
    if (wheelsDirty) rebindWheels();
    // A collider that is part of a body queues that body here, so the bodies have to come after.
    for (size_t i = 0; i < queuedColliders.size(); ++i) {
        Collider& c = *queuedColliders[i];
        c.impl()->queued = false;
        if (c.impl()->dirty) rebuildCollider(c);
    }
    queuedColliders.clear();
    for (size_t i = 0; i < queuedBodies.size(); ++i) {
        Rigidbody& rb = *queuedBodies[i];
        BodyImpl& b = *rb.impl();
        b.queued = false;
        // A rebuild ends in addBodyToWorld, which applies the filter too, so one of the two is
        // enough.
        if (b.shapeDirty)
            rebuildBody(rb);
        else if (b.filterDirty)
            addBodyToWorld(rb);
    }
    queuedBodies.clear();
    // Room for what a step gathers, sized from the world, so that a step meeting new pairs (or a jet
    // meeting more colliders) allocates nothing.
    const auto objects = size_t(world.world().getNumCollisionObjects());
    contacts.reserveFor(objects);
    candidates.reserve(objects);
    candidateBounds.reserve(2 * objects);
    runCandidates.reserve(objects);
}

void PhysicsSystem::State::rebindOwner(Collider& c) {
    ColliderImpl& ci = *c.impl();
    ci.ownerPending = false;
    Rigidbody* owner = ownerBody(c);
    // Triggers and colliders that cannot move keep their own object even under a body: they are
    // listed in owned but not in parts.
    const bool part = owner && !c.isTrigger() && c.canMove();
    // The last test asks whether the collider was built: a part has no object, a standalone one
    // has. A new collider without a body matches on owner and part but has no object yet, so it
    // goes on.
    if (owner == ci.body && part == ci.part && part != static_cast<bool>(ci.object)) return;
    if (ci.body) {
        BodyImpl& old = *ci.body->impl();
        if (owner != ci.body) std::erase(old.owned, &c);
        if (ci.part) {
            std::erase(old.parts, &c);
            old.shapeDirty = true;
            queueBody(*ci.body);
        }
    }
    if (owner) {
        BodyImpl& b = *owner->impl();
        if (owner != ci.body) b.owned.push_back(&c);
        if (part) {
            b.parts.push_back(&c);
            b.shapeDirty = true;
            queueBody(*owner);
        }
    }
    ci.body = owner;
    ci.part = part;
    // bind() skips a queued collider that is not dirty, so both the mark and the queueing are
    // needed.
    ci.dirty = true;
    queueCollider(c);
}

void PhysicsSystem::State::rebindWheels() {
    wheelsDirty = false;
    for (Rigidbody* rb : wheelBodies) rb->impl()->wheels.clear();
    wheelBodies.clear();
    for (WheelCollider* w : wheels)
        if (Rigidbody* rb = w->attachedRigidbody()) {
            BodyImpl& b = *rb->impl();
            // The lists were cleared above, so an empty one means the body's first wheel, and each
            // body is entered once.
            if (b.wheels.empty()) wheelBodies.push_back(rb);
            b.wheels.push_back(w);
        }
    for (Rigidbody* rb : wheelBodies) {
        BodyImpl& b = *rb->impl();
        b.wheelInputs.resize(b.wheels.size());
        b.wheelStates.resize(b.wheels.size());
    }
}

// The flag keeps a collider from being listed twice, however often it changes before the next
// bind().
void PhysicsSystem::State::queueOwner(Collider& c) {
    dirty = true;
    if (c.impl()->ownerPending) return;
    c.impl()->ownerPending = true;
    pendingOwners.push_back(&c);
}

void PhysicsSystem::State::queueCollider(Collider& c) {
    dirty = true;
    if (c.impl()->queued) return;
    c.impl()->queued = true;
    queuedColliders.push_back(&c);
}

void PhysicsSystem::State::queueBody(Rigidbody& rb) {
    dirty = true;
    if (rb.impl()->queued) return;
    rb.impl()->queued = true;
    queuedBodies.push_back(&rb);
}

void PhysicsSystem::State::unqueue(Collider& c) {
    ColliderImpl& ci = *c.impl();
    if (ci.ownerPending) std::erase(pendingOwners, &c);
    if (ci.queued) std::erase(queuedColliders, &c);
    ci.ownerPending = ci.queued = false;
}

// The stored index counts only if that slot holds this very collider; a stale or out-of-range one
// gives false.
bool PhysicsSystem::State::isRegistered(const Collider& c) const {
    const size_t i = c.impl()->listIndex;
    return i < colliders.size() && colliders[i] == &c;
}

// The dirty marks stay, so a body queued again later still gets its rebuild.
void PhysicsSystem::State::unqueue(Rigidbody& rb) {
    if (rb.impl()->queued) std::erase(queuedBodies, &rb);
    rb.impl()->queued = false;
}

void PhysicsSystem::State::rebuildCollider(Collider& c) {
    ColliderImpl& ci = *c.impl();
    ci.dirty = false;
    // Out of the world before shape and flags change; adding it again gives it a new broadphase
    // entry with the new box, group and mask.
    if (ci.inWorld) world.world().removeCollisionObject(ci.object.get());
    ci.inWorld = false;
    if (ci.part) {
        // Its shape lives in the body's compound, rebuilt with the body.
        if (ci.object) ci.object.reset();
        ci.body->impl()->shapeDirty = true;
        queueBody(*ci.body);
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
    // With a body the object is kinematic, as it follows a moving transform; without one it is
    // static. Triggers report overlaps but push nothing.
    int flags = ci.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ci.object->setCollisionFlags(flags);
    int grp = c.isTrigger() ? (ci.body ? group::kBodyTrigger : group::kStaticTrigger) : group::kStatic;
    int mask = grp == group::kBodyTrigger ? group::kAll : group::kStaticMask;
    // A mask of zero pairs with nothing.
    if (ci.body && !ci.body->detectCollisions()) mask = 0;
    // Not in the world yet, so this only sets the pose, the stamp and the touched mark.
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
    // Makes the contact tracker take the object as awake once, so its old pairs are not carried
    // over as if it had slept.
    ci.link.awakeAt = PhysicsLink::kTouched;
    ci.stamp = c.transform().version();
    if (ci.inWorld) {
        world.world().updateSingleAabb(ci.object.get());
        ci.object->forceActivationState(ACTIVE_TAG);
    }
}

// Builds a compound from the parts, with its origin at the centre of mass as Bullet requires. The
// btRigidBody itself is kept across rebuilds, and its velocity with it.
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
        // Scale is left out of the body's frame, because each shape is already made at its
        // collider's world scale.
        Vec3 local = inv * (c->transform().transformPoint(c->center()) - pos);
        locals.push_back(toBt(local, inv * c->transform().rotation()));
        float v = shapeVolume(*ci.shape);
        weighted += local * v;
        volume += v;
    }
    // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3; the children then move to -3 and
    // 1.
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
    // Bullet needs some shape even for a body without colliders. addBodyToWorld gives such a body
    // a zero mask, so the placeholder meets nothing.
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
    // Bullet's pose is that of the centre of mass, not of the object; pullStepPoses takes the same
    // offset off again.
    btTransform pose = toBt(pos + rot * b.comLocal, rot);
    b.body->setWorldTransform(pose);
    // Without this Bullet would read the jump to the new pose as velocity on a kinematic body.
    b.body->setInterpolationWorldTransform(pose);
    b.stamp = rb.transform().version();
    // Equal poses leave interpolate() nothing to blend until a step moves the body.
    b.curPosition = b.prevPosition = pos;
    b.curRotation = b.prevRotation = rot;
    addBodyToWorld(rb);
}

// Applies the body's settings and puts it in the world, taking it out first because Bullet fixes
// group and mask on adding. The btRigidBody must already exist.
void PhysicsSystem::State::addBodyToWorld(Rigidbody& rb) {
    BodyImpl& b = *rb.impl();
    btRigidBody& body = *b.body;
    if (b.inWorld) world.world().removeRigidBody(&body);
    b.filterDirty = false;
    b.link.awakeAt = PhysicsLink::kTouched;

    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (rb.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, inertia);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet takes a mass of zero as static, so a dynamic body keeps at least a tiny one.
        float m = std::max(rb.mass(), 1e-4f);
        if (b.parts.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * m);
        else
            b.body->getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
        // setActivationState cannot leave DISABLE_DEACTIVATION, so a body that was kinematic has
        // to be forced.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    // After setMassProps, which marks a body of zero mass as static: the flags worked out above
    // replace that.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);

    using namespace RigidbodyConstraints;
    const int c = rb.constraints();
    body.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    // The factors act on forces and impulses, not on velocity already there. With Y frozen, (3, 2,
    // 0) becomes (3, 0, 0); otherwise the body would drift on.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());

    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous && !b.parts.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        // Half the thinnest side: bounds of 1 x 2 x 4 give r = 0.5, so a step longer than 0.25 is
        // swept with a ball of radius 0.2.
        const float r = 0.5f * std::min({hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()});
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.4f);
    } else {
        body.setCcdMotionThreshold(0);
    }

    const int grp = rb.isKinematic() ? group::kKinematic : group::kDynamic;
    const int mask = rb.detectCollisions() && !b.parts.empty() ? group::kAll : 0;
    world.world().addRigidBody(&body, grp, mask);
    // The flag set above only stops the world from handing out its gravity on adding; what the
    // body had from before is cleared here.
    if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

}  // namespace engine
