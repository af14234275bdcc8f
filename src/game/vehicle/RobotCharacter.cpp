/*
 * Adds aiming to the walking character. Each applyTurn picks one of two ways to turn: while the
 * hub reports the robot as aimed, the stick turns it directly and lookatbool lets update swing it
 * towards the orbit camera's yaw; otherwise the base class turns it and the flag drops. The same
 * choice sets the camera's look scale, so the two change together. The other methods drive the
 * animator and the muzzle flash, and skip whatever is absent.
 */
#include "game/vehicle/RobotCharacter.h"

#include <algorithm>

#include "game/hub/GameplayHub.h"
#include "game/vehicle/RobotOrbitCamera.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace {
// At 60 frames a second this gives 10 / 60, about a sixth of the remaining angle per frame, so the
// turn slows as it closes in.
constexpr float kFaceCameraRate = 10;  // share of the way per second
constexpr float kFlashSeconds = 0.1f;
constexpr float kAimedLookScale = 0.5f;
}  // namespace

void RobotCharacter::describe(TypeInfo<RobotCharacter>& t) {
    describeWalking(t);
    t.field("TPSCamera", &RobotCharacter::TPSCamera)
        .field("FpsCamera", &RobotCharacter::FpsCamera)
        .field("Flash", &RobotCharacter::Flash)
        .field("lookatbool", &RobotCharacter::lookatbool);
    t.op("AimStraight", &RobotCharacter::AimStraight)
        .op("ShotABulletAnim", &RobotCharacter::ShotABulletAnim)
        .op("ShotABulletAnimContinue", &RobotCharacter::ShotABulletAnimContinue)
        .op("Shoot", &RobotCharacter::Shoot)
        .op("FlashOff", &RobotCharacter::FlashOff)
        .op("Booloff", &RobotCharacter::Booloff)
        .op("Jumping", &RobotCharacter::Jumping);
}

RobotOrbitCamera* RobotCharacter::orbit() const {
    GameObject* rig = TPSCamera.get();
    return rig ? rig->getComponent<RobotOrbitCamera>() : nullptr;
}

void RobotCharacter::applyTurn() {
    RobotOrbitCamera* cam = orbit();
    if (GameplayHub* hub = GameplayHub::current(); hub && hub->robotAimed()) {
        const float h = std::clamp(Input::getAxis(axes::kHorizontalForMan), -1.0f, 1.0f);
        turnBy(h);
        if (Animator* a = animator()) a->setFloat("Turn", h);
        lookatbool = true;
        if (cam && cam->X_Smooth != kAimedLookScale) cam->X_Smooth = kAimedLookScale;
        return;
    }
    WalkingCharacter::applyTurn();
    lookatbool = false;
    // Outside aiming the scale is put back to 1, which also replaces the camera's own starting
    // value.
    if (cam && cam->X_Smooth != 1) cam->X_Smooth = 1;
}

void RobotCharacter::update() {
    if (!lookatbool) return;
    RobotOrbitCamera* cam = orbit();
    if (!cam) return;
    Transform& t = transform();
    t.setRotation(slerp(t.rotation(), cam->CamYRotation, kFaceCameraRate * Time::deltaTime()));
}

void RobotCharacter::AimStraight(bool b) {
    Log::info("is this calling");
    if (Animator* a = animator()) a->setBool("Aim", b);
}

void RobotCharacter::ShotABulletAnim() {
    if (Animator* a = animator()) a->setTrigger("Shoot");
}

void RobotCharacter::ShotABulletAnimContinue(bool b) {
    if (Animator* a = animator()) a->setBool("Shooting", b);
}

void RobotCharacter::Shoot() {
    if (GameObject* f = Flash.get()) f->setActive(true);
    // The delayed call finds its method by this string, so it has to match the name registered in
    // describe.
    invoke("FlashOff", kFlashSeconds);
}

void RobotCharacter::FlashOff() {
    // Drops a call still pending, so that hiding the flash early leaves nothing behind to cut a
    // later flash short.
    cancelInvoke("FlashOff");
    if (GameObject* f = Flash.get()) f->setActive(false);
}

void RobotCharacter::Booloff() {
    // Holds only until the next applyTurn, which sets the flag again if the robot is still aimed.
    lookatbool = false;
}

void RobotCharacter::Jumping() {
    // The vertical speed goes in with its sign: positive while rising, negative while falling.
    if (Animator* a = animator())
        if (Rigidbody* b = body()) a->setFloat("Jump", b->velocity().y);
}
