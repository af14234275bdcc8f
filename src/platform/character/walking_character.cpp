/*
 * Turns one requested move per call into a heading, a jump or extra airborne acceleration, and
 * animator parameters. move runs the ground check first, because the slope projection, the jump
 * test and the animator update read its result. It sets no walking speed itself: the animator
 * calls the handler registered by start, which replaces the body's horizontal velocity while
 * grounded.
 */
#include "platform/character/walking_character.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
constexpr float kRayLift = 0.1f;  // the ground ray starts this far above the feet
constexpr float kRisingCheckDistance = 0.01f;
constexpr float kJumpCheckDistance = 0.1f;
constexpr float kAnimatorDamp = 0.1f;  // seconds

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    return v - glm::dot(v, normal) * normal;
}
}  // namespace

void WalkingCharacter::start() {
    animator_ = gameObject().getComponent<Animator>();
    body_ = gameObject().getComponent<Rigidbody>();
    capsule_ = gameObject().getComponent<CapsuleCollider>();
    if (body_) body_->setConstraints(RigidbodyConstraints::FreezeRotation);
    // Jumps and airborne steps overwrite groundCheckDistance, so the scene's value is kept here
    // for airborneStep to restore.
    startGroundCheckDistance_ = groundCheckDistance;
    if (animator_) animator_->setMoveHandler([this](Animator& a) { applyRootMotion(a); });
}

void WalkingCharacter::move(Vec3 move, bool crouch, bool jump) {
    if (glm::length(move) > 1) move = glm::normalize(move);
    move = transform().inverseTransformDirection(move);
    checkGround();
    move = projectOnPlane(move, groundNormal_);
    // Radians from straight ahead: 0 for (0, 0, 1), about 1.57 for (1, 0, 0), and 0 for no move,
    // so standing still does not turn.
    turnAmount_ = std::atan2(move.x, move.z);
    forwardAmount_ = move.z;
    applyTurn();

    if (grounded_ && jump && !crouch && body_) {
        Vec3 v = body_->velocity();
        body_->setVelocity({v.x, jumpPower, v.z});
        // Cleared at once, so this step's animator update already reports the character as
        // airborne.
        grounded_ = false;
        groundCheckDistance = kJumpCheckDistance;
    } else if (!grounded_) {
        airborneStep();
    }
    updateAnimator(move, crouch);
}

void WalkingCharacter::applyTurn() {
    const float turnSpeed = lerp(stationaryTurnSpeed, movingTurnSpeed, forwardAmount_);
    turnBy(turnAmount_ * turnSpeed * Time::deltaTime());
}

void WalkingCharacter::turnBy(float degrees) {
    Transform& t = transform();
    t.setRotation(angleAxis(degrees, kUp) * t.rotation());
}

void WalkingCharacter::checkGround() {
    // The ray reaches groundCheckDistance below the feet: a body resting exactly on the ground is
    // found at the very end of a ray that stopped at the feet, where a cast may or may not report it.
    RaycastHit hit;
    if (Physics::raycast(transform().position() + kUp * kRayLift, -kUp, hit,
                         kRayLift + groundCheckDistance)) {
        grounded_ = true;
        groundNormal_ = hit.normal;
    } else {
        grounded_ = false;
        groundNormal_ = kUp;
    }
}

void WalkingCharacter::airborneStep() {
    if (!body_) return;
    // Only the excess over the world's gravity is added, taking the body to feel that already: a
    // multiplier of 2 adds one more g, 1 adds nothing.
    const Vec3 g = Physics::gravity();
    // As an acceleration, so that the multiplier means the same for a light and a heavy character.
    body_->addForce(g * gravityMultiplier - g, ForceMode::Acceleration);
    // While rising, the ray ends 0.01 below the feet, so the ground just left drops out of reach
    // sooner.
    groundCheckDistance = body_->velocity().y < 0 ? startGroundCheckDistance_ : kRisingCheckDistance;
}

void WalkingCharacter::updateAnimator(const Vec3& move, bool crouch) {
    if (!animator_) return;
    const float dt = Time::deltaTime();
    animator_->setFloat("Forward", forwardAmount_, kAnimatorDamp, dt);
    animator_->setFloat("Turn", turnAmount_, kAnimatorDamp, dt);
    animator_->setBool("Crouch", crouch);
    animator_->setBool("OnGround", grounded_);
    if (!grounded_ && body_) animator_->setFloat("Jump", body_->velocity().y);
    if (grounded_) {
        // floor drops the finished loops: a time of 3.4 with offset 0.2 gives 3.6, fraction 0.6,
        // so lead is -1; 3.1 gives 0.3 and +1.
        const float cycle = animator_->currentStateInfo().normalizedTime + runCycleLegOffset;
        const float lead = cycle - std::floor(cycle) < 0.5f ? 1.0f : -1.0f;
        animator_->setFloat("JumpLeg", lead * forwardAmount_);
    }
    animator_->speed = grounded_ && glm::length(move) > 0 ? animSpeedMultiplier : 1.0f;
}

void WalkingCharacter::applyRootMotion(Animator& animator) {
    const float dt = Time::deltaTime();
    if (!grounded_ || dt <= 0 || !body_) return;
    // Distance over time is the speed the body needs: 0.1 m in a 0.02 s step gives 5 m/s. A zero
    // dt has returned above.
    Vec3 v = animator.deltaPosition() * moveSpeedMultiplier / dt;
    v.y = body_->velocity().y;
    body_->setVelocity(v);
}

}  // namespace engine
