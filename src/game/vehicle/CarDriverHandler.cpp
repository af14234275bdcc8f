/*
 * Turns the driver's hands and the steering wheel with the steering input, and pins the driver's
 * hands and feet to marked points through the animator's inverse kinematics. awake stores the
 * hands' starting local rotation, which update then uses both to measure the turning limit and as
 * the pose to return to. onAnimatorIK works apart from this, on the IK points alone.
 */
#include "game/vehicle/CarDriverHandler.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehicle/car_user_control.h"

using namespace engine;

void IKPointsClass::describe(TypeInfo<IKPointsClass>& t) {
    t.field("RightHand", &IKPointsClass::RightHand)
        .field("LeftHand", &IKPointsClass::LeftHand)
        .field("RightFoot", &IKPointsClass::RightFoot)
        .field("LeftFoot", &IKPointsClass::LeftFoot);
}

void CarDriverHandler::describe(TypeInfo<CarDriverHandler>& t) {
    t.field("Sensitivity", &CarDriverHandler::Sensitivity)
        .field("HandleTurnLimit", &CarDriverHandler::HandleTurnLimit)
        .field("IKPoints", &CarDriverHandler::IKPoints)
        .field("IkActive", &CarDriverHandler::IkActive)
        .field("animator", &CarDriverHandler::animator)
        .field("hands", &CarDriverHandler::hands)
        .field("SteeringWheel", &CarDriverHandler::SteeringWheel)
        .field("startHandsRot", &CarDriverHandler::startHandsRot)
        .field("rotateAmount", &CarDriverHandler::rotateAmount)
        .field("_CarUserControl", &CarDriverHandler::_CarUserControl)
        .op("FncResetHandsRot", &CarDriverHandler::FncResetHandsRot);
}

namespace {

// A straight blend of the four components, renormalised, along the shorter way round.
Quat easeLinearly(const Quat& from, const Quat& to, float t) {
    // On a long frame 5 * dt can exceed 1; the clamp makes the blend stop at the target instead of
    // passing it.
    t = clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the sign takes the nearer of
    // the two.
    Quat target = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + target * t);
}

}  // namespace

void CarDriverHandler::awake() {
    animator = gameObject().getComponent<Animator>();
    // Stored relative to the parent, so it stays valid however the truck turns.
    if (GameObject* h = hands.get()) startHandsRot = h->transform().localRotation();
    // The steering input is looked up on the hierarchy's root, not on the driver's own object.
    _CarUserControl = gameObject().root()->getComponent<CarUserControl>();
}

void CarDriverHandler::update() {
    CarUserControl* control = _CarUserControl.get();
    GameObject* handsObject = hands.get();
    // Control and hands are both required; the wheel is optional and checked where it is used.
    if (!control || !handsObject) return;
    Transform& holder = handsObject->transform();
    GameObject* wheel = SteeringWheel.get();
    float dt = Time::deltaTime();
    float h = control->h;
    // Input from -0.2 to 0.2 counts as released. The limit below compares quaternion z components,
    // not degrees: from an unrotated start, a 60 degree turn about z gives sin 30 = 0.5.
    if (h > 0.2f || h < -0.2f) {
        // At the limit nothing turns, whichever way the stick goes: only a release brings them back.
        if (std::abs(holder.localRotation().z - startHandsRot.z) >= HandleTurnLimit) return;
        // This is one frame's step, not a total. With h = 1 and a 0.02 s frame it is -0.4 times
        // Sensitivity; from 0.1 s upwards the clamp holds it at -2 times.
        rotateAmount = h * Sensitivity * -2 * clamp01(10 * dt);
        holder.rotate(Vec3(0, 0, rotateAmount));
        if (wheel) wheel->transform().rotate(Vec3(0, 0, rotateAmount));
    } else {
        // At 0.02 s a frame, each call closes about a tenth of the remaining turn, so the return
        // is quick at first and then slows.
        holder.setLocalRotation(easeLinearly(holder.localRotation(), startHandsRot, 5 * dt));
        if (wheel)
            wheel->transform().setLocalRotation(
                easeLinearly(wheel->transform().localRotation(), startHandsRot, 5 * dt));
    }
}

void CarDriverHandler::onAnimatorIK(int) {
    Animator* a = animator.get();
    if (!a || !a->enabled()) return;
    const std::pair<AvatarIKGoal, const Ref<GameObject>*> limbs[] = {
        {AvatarIKGoal::RightHand, &IKPoints.RightHand},
        {AvatarIKGoal::LeftHand, &IKPoints.LeftHand},
        {AvatarIKGoal::RightFoot, &IKPoints.RightFoot},
        {AvatarIKGoal::LeftFoot, &IKPoints.LeftFoot},
    };
    // The weights are written even when IK is off, since the zeros are what hand the limbs back to
    // the animation.
    float weight = IkActive ? 1.0f : 0.0f;
    for (const auto& [goal, point] : limbs) {
        a->setIKPositionWeight(goal, weight);
        a->setIKRotationWeight(goal, weight);
    }
    if (!IkActive) return;
    for (const auto& [goal, point] : limbs) {
        GameObject* p = point->get();
        if (!p) continue;
        a->setIKPosition(goal, p->transform().position());
        a->setIKRotation(goal, p->transform().rotation());
    }
}

// Snaps the hands back at once, without the easing in update, and leaves the steering wheel as it
// is.
void CarDriverHandler::FncResetHandsRot() {
    // The start pose was taken in the truck's frame: as a world rotation it would twist the hands
    // as soon as the truck has turned.
    if (GameObject* h = hands.get()) h->transform().setLocalRotation(startHandsRot);
}
