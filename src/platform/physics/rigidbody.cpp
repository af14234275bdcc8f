/*
 * Gives game code access to a Bullet body that may be missing or out of date. Some setters store a
 * value and mark the body for a later re-add or rebuild; others change the body on the spot
 * through liveBody(), which first syncs the physics system if work is pending on it. While the
 * component is not live, forces are dropped and velocities read as zero. Bullet places a body by
 * its centre of mass, so object poses are shifted by comLocal on the way in and out.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

// Goes through the object's own engine and not the current one, so a component reaches the world
// it lives in.
PhysicsSystem& systemOf(const Component& c) {
    return PhysicsSystem::of(c.gameObject().engine());
}

}  // namespace

Rigidbody::Rigidbody() : impl_(std::make_unique<BodyImpl>()) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::describe(TypeInfo<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("interpolation", &Rigidbody::interpolation_)
        .field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_)
        .field("constraints", &Rigidbody::constraints_)
        .field("detectCollisions", &Rigidbody::detectCollisions_)
        .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_)
        .field("centerOfMass", &Rigidbody::centerOfMass_)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .field("solverIterations", &Rigidbody::solverIterations_)
        .field("solverVelocityIterations", &Rigidbody::solverVelocityIterations_);
    t.op("WakeUp", &Rigidbody::wakeUp).op("Sleep", &Rigidbody::sleep);
}

void Rigidbody::onEnable() {
    systemOf(*this).addBody(*this);
}
void Rigidbody::onDisable() {
    systemOf(*this).removeBody(*this);
}

// The Bullet body, brought up to date; null while the component is not live.
static btRigidBody* liveBody(const Rigidbody& rb) {
    BodyImpl& b = *rb.impl();
    // Must come first: a disabled body is out of the world too, and would otherwise ask for a
    // useless sync on each call.
    if (!rb.isActiveAndEnabled()) return nullptr;
    // Any of these means Bullet lags behind the component. Syncing here lets a velocity set right
    // after a mass change reach the re-added body.
    if (!b.inWorld || b.shapeDirty || b.filterDirty) systemOf(rb).sync();
    return b.inWorld ? b.body.get() : nullptr;
}

void Rigidbody::setMass(float kg) {
    mass_ = kg;
    // Only marks the body, so several changes in a row share one re-add at the next sync.
    if (isActiveAndEnabled()) systemOf(*this).bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (btRigidBody* b = liveBody(*this)) {
        // Bullet's world gives its gravity to each active body without this flag, so zeroing the
        // gravity alone would last only until the world's is next set.
        b->setFlags(on ? 0 : BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(on ? toBt(systemOf(*this).gravity()) : btVector3(0, 0, 0));
        b->activate();
    }
}

void Rigidbody::setIsKinematic(bool on) {
    // An unchanged value must not cost a re-add, which disturbs the body's pairs.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (isActiveAndEnabled()) systemOf(*this).bodyChanged(*this);
}

void Rigidbody::setConstraints(int flags) {
    constraints_ = flags;
    if (btRigidBody* b = liveBody(*this)) {
        using namespace RigidbodyConstraints;
        // A factor of 0 makes Bullet drop forces and impulses along that world axis, however the
        // body is turned. FreezePositionY alone gives (1, 0, 1).
        b->setLinearFactor(btVector3(flags & FreezePositionX ? 0 : 1, flags & FreezePositionY ? 0 : 1,
                                     flags & FreezePositionZ ? 0 : 1));
        b->setAngularFactor(btVector3(flags & FreezeRotationX ? 0 : 1, flags & FreezeRotationY ? 0 : 1,
                                      flags & FreezeRotationZ ? 0 : 1));
        // Factors act on later pushes only, so speed already present on a frozen axis would carry
        // on. With Y frozen, (3, 2, 0) becomes (3, 0, 0).
        b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
        b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
        b->activate();
    }
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    if (isActiveAndEnabled()) systemOf(*this).bodyChanged(*this);
}

void Rigidbody::setDetectCollisions(bool on) {
    if (detectCollisions_ == on) return;
    detectCollisions_ = on;
    if (isActiveAndEnabled()) systemOf(*this).bodyChanged(*this);
}

Vec3 Rigidbody::centerOfMass() const {
    if (!automaticCenterOfMass_) return centerOfMass_;
    // Called only to run a pending sync, which may renew comLocal. When not live, the last known
    // value is returned.
    liveBody(*this);
    return impl_->comLocal;
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    automaticCenterOfMass_ = false;
    centerOfMass_ = local;
    // Bullet keeps a body's origin at its centre of mass, so moving the centre shifts the
    // compound's children too: a rebuild, not just a re-add.
    if (isActiveAndEnabled()) systemOf(*this).bodyChanged(*this, true);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = liveBody(*this)) return toVec3(b->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass_);
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = liveBody(*this);
    return b ? toVec3(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (btRigidBody* b = liveBody(*this)) {
        // The factor keeps callers from putting speed on a frozen axis.
        b->setLinearVelocity(toBt(v) * b->getLinearFactor());
        // Zero does not wake the body, so code that stops it every frame still lets it sleep.
        if (v != Vec3(0)) b->activate();
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = liveBody(*this);
    return b ? toVec3(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = liveBody(*this)) {
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        if (w != Vec3(0)) b->activate();
    }
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    btRigidBody* b = liveBody(*this);
    // Bullet wants the offset from the centre of mass in world axes, despite the call's name, and
    // returns v + w x r. Spinning at 2 about Y, a point 3 along X adds (0, 0, -6).
    return b ? toVec3(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition())) : Vec3(0);
}

// The body's own pose: an interpolated transform trails it by up to a step.
Vec3 Rigidbody::position() const {
    // A pending target already counts as the position, so a read after movePosition() gives the
    // new place before any step has run.
    if (impl_->hasTarget) return impl_->targetPosition;
    btRigidBody* b = liveBody(*this);
    if (!b) return transform().position();
    const btTransform& pose = b->getWorldTransform();
    // comLocal is read after liveBody(), whose sync may change it. A Bullet origin of (0, 5, 0)
    // with comLocal (0, 1, 0) and no rotation puts the object at (0, 4, 0).
    return toVec3(pose.getOrigin()) - toQuat(pose.getRotation()) * impl_->comLocal;
}

Quat Rigidbody::rotation() const {
    if (impl_->hasTarget) return impl_->targetRotation;
    btRigidBody* b = liveBody(*this);
    return b ? toQuat(b->getWorldTransform().getRotation()) : transform().rotation();
}

// Puts the Bullet body where the object now is, so that queries before the next step see it there.
static void followTransform(Rigidbody& rb) {
    BodyImpl& b = *rb.impl();
    // A teleport cancels a pending move, even when the component is not live; otherwise position()
    // would go on returning the old target.
    b.hasTarget = false;
    btRigidBody* body = liveBody(rb);
    if (!body) return;
    const Quat rot = rb.transform().rotation();
    const btTransform pose = toBt(rb.transform().position() + rot * b.comLocal, rot);
    // A teleport is not drawn as a slide from the old pose, nor pulled back towards it.
    b.prevPosition = b.curPosition = rb.transform().position();
    b.prevRotation = b.curRotation = rot;
    body->setWorldTransform(pose);
    // Bullet takes a kinematic body's velocity from the gap between these two poses. Leaving this
    // one behind would turn the teleport into a burst of speed.
    body->setInterpolationWorldTransform(pose);
    body->activate();
    // Queries find bodies by their bounds, which Bullet would not refresh before the next step.
    systemOf(rb).world().world().updateSingleAabb(body);
    b.link.awakeAt = PhysicsLink::kTouched;
    // Records this transform version as already in Bullet, so that it is not taken for a new move.
    b.stamp = rb.transform().version();
}

// Each keeps the other half of the body's own pose, not the drawn one an interpolated transform
// trails by: turning a body in flight would otherwise pull it back along its path every step.
void Rigidbody::setPosition(const Vec3& p) {
    // rotation() is read before followTransform() drops the target, so a rotation requested
    // through moveRotation() is kept and takes effect now.
    transform().setPositionAndRotation(p, rotation());
    followTransform(*this);
}

void Rigidbody::setRotation(const Quat& q) {
    transform().setPositionAndRotation(position(), q);
    followTransform(*this);
}

void Rigidbody::movePosition(const Vec3& p) {
    // The first of the two move calls fills the other half from the current transform; the second
    // leaves it alone. Calling both, in either order, therefore keeps both targets.
    if (!impl_->hasTarget) impl_->targetRotation = transform().rotation();
    impl_->hasTarget = true;
    impl_->targetPosition = p;
}

void Rigidbody::moveRotation(const Quat& q) {
    if (!impl_->hasTarget) impl_->targetPosition = transform().position();
    impl_->hasTarget = true;
    impl_->targetRotation = q;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = liveBody(*this);
    if (!b || isKinematic_) return;
    btVector3 f = toBt(force);
    // Forces add up and act over the coming step, while impulses change the velocity at once.
    // Bullet divides by the mass, so the two modes that ignore it multiply first: an acceleration
    // of 3 on 4 kg goes in as a force of 12 and comes out as 3.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * mass_);
            break;
    }
    if (force != Vec3(0)) b->activate();
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = liveBody(*this);
    if (!b || isKinematic_) return;
    btVector3 t = toBt(torque);
    // Acceleration and velocity change ignore the body's inertia, so they go through it first.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Bullet offers the inverse tensor, so it is inverted back. With an inertia of 2 about an
        // axis, an angular acceleration of 3 needs a torque of 6. A singular tensor cannot be
        // inverted, and the value is then passed on as it is.
        btMatrix3x3 inertia = b->getInvInertiaTensorWorld();
        if (inertia.determinant() != 0) t = inertia.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(t);
    else
        b->applyTorqueImpulse(t);
    if (torque != Vec3(0)) b->activate();
}

void Rigidbody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = liveBody(*this);
    if (!b || isKinematic_) return;
    btVector3 f = toBt(force);
    // The offset is in world axes and gives the force its turning effect: (0, 0, 10) applied 2
    // along X adds a torque of (0, -20, 0).
    btVector3 at = toBt(worldPoint) - b->getCenterOfMassPosition();
    // Only the mass is cancelled out; how fast the body turns still depends on its inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, at);
    else
        b->applyImpulse(f, at);
    if (force != Vec3(0)) b->activate();
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = liveBody(*this);
    // A body that is merely about to fall asleep counts as awake, and one that is not live is not
    // sleeping.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (btRigidBody* b = liveBody(*this)) {
        // Speed left on the body would come back when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    // The argument forces it: without it Bullet ignores the call for static and kinematic bodies.
    if (btRigidBody* b = liveBody(*this)) b->activate(true);
}

}  // namespace engine
