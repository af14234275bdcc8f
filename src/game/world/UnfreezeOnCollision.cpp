/*
 * Runs a prop through two states, told apart by HasTriggered. Untouched, it is frozen without
 * gravity, and its physics is switched on and off as it comes into and goes out of view. The first
 * touch by an object tagged Player frees it, and ResetObj freezes it again at the pose recorded in
 * awake.
 */
#include "game/world/UnfreezeOnCollision.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

void UnfreezeOnCollision::describe(TypeInfo<UnfreezeOnCollision>& t) {
    t.field("HasTriggered", &UnfreezeOnCollision::HasTriggered)
        .op("Hide", &UnfreezeOnCollision::Hide)
        .op("Show", &UnfreezeOnCollision::Show)
        .op("ResetObj", &UnfreezeOnCollision::ResetObj);
}

void UnfreezeOnCollision::awake() {
    GameObject& self = gameObject();
    SelfRigidbody = self.getComponent<Rigidbody>();
    SelfRenderer = self.getComponent<MeshRenderer>();
    SelfCollider = self.getComponent<Collider>();
    SpawnPosition = transform().position();
    SpawnRotation = transform().rotation();
    // The references and the spawn pose must be in place before these two calls use them.
    Hide();
    ResetObj(true);
}

void UnfreezeOnCollision::onEnable() {
    // Unforced, so only a prop that has been hit is put back when its object is enabled again.
    ResetObj(false);
}

void UnfreezeOnCollision::Hide() {
    if (MeshRenderer* r = SelfRenderer.get()) r->setEnabled(false);
}

void UnfreezeOnCollision::Show() {
    if (MeshRenderer* r = SelfRenderer.get()) r->setEnabled(true);
}

void UnfreezeOnCollision::ResetObj(bool force) {
    Rigidbody* body = SelfRigidbody.get();
    // Force is for the first setup, when HasTriggered would normally still be false.
    if (!body || (!force && !HasTriggered)) return;
    HasTriggered = false;
    body->setUseGravity(false);
    body->setConstraints(RigidbodyConstraints::FreezeAll);
    // The forced call leaves the pose alone, since awake has only just recorded it.
    if (force) {
        body->setSolverIterations(1);
        body->setSolverVelocityIterations(1);
    } else {
        transform().setPosition(SpawnPosition);
        transform().setRotation(SpawnRotation);
    }
    body->sleep();
}

void UnfreezeOnCollision::onCollisionEnter(const Collision& collision) {
    Rigidbody* body = SelfRigidbody.get();
    // Later hits change nothing until a reset clears HasTriggered.
    if (HasTriggered || !body || !collision.gameObject || collision.gameObject->tag() != "Player") return;
    body->setConstraints(RigidbodyConstraints::None);
    body->setInterpolation(RigidbodyInterpolation::Interpolate);
    body->setUseGravity(true);
    HasTriggered = true;
}

void UnfreezeOnCollision::onBecameVisible() {
    Rigidbody* body = SelfRigidbody.get();
    if (!body) return;
    // A freed prop goes on moving out of view; only its interpolation follows visibility.
    if (HasTriggered) {
        body->setInterpolation(RigidbodyInterpolation::Interpolate);
        return;
    }
    body->setDetectCollisions(true);
    if (Collider* c = SelfCollider.get()) c->setEnabled(true);
    body->setIsKinematic(false);
}

void UnfreezeOnCollision::onBecameInvisible() {
    Rigidbody* body = SelfRigidbody.get();
    if (!body) return;
    if (HasTriggered) {
        body->setInterpolation(RigidbodyInterpolation::None);
        return;
    }
    // An untouched prop out of view neither collides nor is simulated; onBecameVisible undoes all
    // three settings.
    body->setDetectCollisions(false);
    if (Collider* c = SelfCollider.get()) c->setEnabled(false);
    body->setIsKinematic(true);
}
