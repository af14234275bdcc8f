#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigidbody.h"

namespace engine {

// Objects that gameplay moved since the last step take their Bullet objects with them.
void PhysicsSystem::State::pushMovedPoses() {
    // In the collider list's order, as a walk over the whole list would meet them. One out of the world
    // needs nothing: it goes in with its pose of the moment.
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const Collider* a, const Collider* b) { return a->impl()->listIndex < b->impl()->listIndex; });
    for (Collider* c : movedColliders) {
        ColliderImpl& ci = *c->impl();
        ci.listedMoved = false;
        if (ci.inWorld && c->transform().version() != ci.stamp) moveStandalone(*c);
    }
    movedColliders.clear();
    for (Rigidbody* rb : bodies) {
        BodyImpl& b = *rb->impl();
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Transform& t = rb->transform();
        if (b.hasTarget) {
            body.setWorldTransform(toBt(b.targetPosition + b.targetRotation * b.comLocal, b.targetRotation));
            if (!rb->isKinematic()) body.activate();
            b.link.awakeAt = PhysicsLink::kTouched;
        } else if (rb->transform().version() != b.stamp) {
            // Someone moved the object: the body goes with it.
            const Quat rot = t.rotation();
            btTransform pose = toBt(t.position() + rot * b.comLocal, rot);
            body.setWorldTransform(pose);
            if (!rb->isKinematic()) {
                body.setInterpolationWorldTransform(pose);
                body.activate();
            }
            world.world().updateSingleAabb(&body);
            b.link.awakeAt = PhysicsLink::kTouched;
        }
    }
}

void PhysicsSystem::State::applyDrag(float dt) {
    for (Rigidbody* rb : bodies) {
        BodyImpl& b = *rb->impl();
        if (!b.inWorld || rb->isKinematic()) continue;
        btRigidBody& body = *b.body;
        if (!body.isActive()) {
            b.preStepVelocity = Vec3(0);
            continue;
        }
        // Dividing cannot reverse the motion: drag 100 at a step of 0.02 divides by 3, where a
        // factor of 1 - 2 would flip the sign.
        btVector3 v = body.getLinearVelocity() / (1 + rb->drag() * dt);
        btVector3 w = body.getAngularVelocity() / (1 + rb->angularDrag() * dt);
        if (w.length() > rb->maxAngularVelocity()) w *= rb->maxAngularVelocity() / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        // Kept for ContactTracker's relative velocity, as the solver changes the body's own
        // velocity during the step.
        b.preStepVelocity = toVec3(v);
    }
}

// Bodies that moved in the step write their poses back to their objects.
void PhysicsSystem::State::pullStepPoses() {
    for (Rigidbody* rb : bodies) {
        BodyImpl& b = *rb->impl();
        if (!b.inWorld) continue;
        const bool moved = b.hasTarget || (!rb->isKinematic() && b.body->isActive());
        b.hasTarget = false;
        // Done for resting bodies too, so that both poses become equal and interpolate leaves them
        // alone.
        b.prevPosition = b.curPosition;
        b.prevRotation = b.curRotation;
        if (b.body->isActive()) b.link.awakeAt = steps;
        if (!moved) continue;
        const btTransform& pose = b.body->getWorldTransform();
        const Quat rot = toQuat(pose.getRotation());
        // Undoes the centre of mass offset: unrotated, a centre at x = 13 with comLocal 3 puts the
        // object at 10.
        const Vec3 pos = toVec3(pose.getOrigin()) - rot * b.comLocal;
        rb->transform().setPositionAndRotation(pos, rot);
        b.curPosition = pos;
        b.curRotation = rot;
        b.stamp = rb->transform().version();
    }
}

// Interpolated bodies are drawn between their last two steps, by how far time has run past the last one.
void PhysicsSystem::State::interpolate() {
    // A quarter of a step left over gives 0.25, a pose close to the previous one.
    const float alpha =
        std::clamp(static_cast<float>(engine.timeState().fixedAccumulator / Time::kFixedStep), 0.0f, 1.0f);
    for (Rigidbody* rb : bodies) {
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

}  // namespace engine
