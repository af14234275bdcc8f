#pragma once
// A character that walks by root motion: a capsule on a rigid body whose rotation is frozen, a ground
// check, and an animator whose states carry the walking speed. A controller calls move once per
// physics step; the character turns towards the move, feeds the animator ("Forward", "Turn",
// "Crouch", "OnGround", "Jump", "JumpLeg") and, while grounded, sets the body's horizontal velocity
// from the animator's root motion of that step. Put the animator in the physics step (updateMode 1)
// and the character on the "Ignore Raycast" layer, so that the ground check does not find its own
// capsule.
//
// Scene fields:
//   movingTurnSpeed       degrees per second per radian of turn, at full forward speed
//   stationaryTurnSpeed   the same, standing
//   jumpPower             metres per second upwards when a jump is asked for on the ground
//   gravityMultiplier     gravity while airborne, as a multiple of the world's
//   runCycleLegOffset     share of the walk cycle by which the leading leg ("JumpLeg") is offset
//   moveSpeedMultiplier   scales the root motion's speed
//   animSpeedMultiplier   animator speed while walking on the ground
//   groundCheckDistance   metres below the feet that still count as standing
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class Animator;
class CapsuleCollider;
class Rigidbody;

class WalkingCharacter : public Component {
public:
    float movingTurnSpeed = 360;
    float stationaryTurnSpeed = 180;
    float jumpPower = 12;
    float gravityMultiplier = 2;
    float runCycleLegOffset = 0.2f;
    float moveSpeedMultiplier = 1;
    float animSpeedMultiplier = 1;
    float groundCheckDistance = 0.1f;

    // move is in world space, at most 1 long for full speed.
    void move(Vec3 move, bool crouch, bool jump);

    bool isGrounded() const { return grounded_; }
    float turnAmount() const { return turnAmount_; }
    float forwardAmount() const { return forwardAmount_; }
    const Vec3& groundNormal() const { return groundNormal_; }
    Rigidbody* body() const { return body_; }
    Animator* animator() const { return animator_; }
    CapsuleCollider* capsule() const { return capsule_; }

    void start() override;

protected:
    template <class T>
    static void describeWalking(TypeInfo<T>& t) {
        t.field("movingTurnSpeed", &T::movingTurnSpeed)
            .field("stationaryTurnSpeed", &T::stationaryTurnSpeed)
            .field("jumpPower", &T::jumpPower)
            .field("gravityMultiplier", &T::gravityMultiplier)
            .field("runCycleLegOffset", &T::runCycleLegOffset)
            .field("moveSpeedMultiplier", &T::moveSpeedMultiplier)
            .field("animSpeedMultiplier", &T::animSpeedMultiplier)
            .field("groundCheckDistance", &T::groundCheckDistance);
    }
    // Turns towards the move; a game's character may turn by other rules.
    virtual void applyTurn();
    // About the world's vertical axis.
    void turnBy(float degrees);

private:
    void checkGround();
    void airborneStep();
    void updateAnimator(const Vec3& move, bool crouch);
    void applyRootMotion(Animator& animator);

    Rigidbody* body_ = nullptr;
    Animator* animator_ = nullptr;
    CapsuleCollider* capsule_ = nullptr;
    float startGroundCheckDistance_ = 0.1f;
    bool grounded_ = false;
    float turnAmount_ = 0;
    float forwardAmount_ = 0;
    Vec3 groundNormal_{0, 1, 0};
};

}  // namespace engine
