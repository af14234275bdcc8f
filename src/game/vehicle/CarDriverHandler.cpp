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
        .field("hands", &CarDriverHandler::hands)
        .field("SteeringWheel", &CarDriverHandler::SteeringWheel)
        .field("startHandsRot", &CarDriverHandler::startHandsRot)
        .field("rotateAmount", &CarDriverHandler::rotateAmount)
        .op("FncResetHandsRot", &CarDriverHandler::FncResetHandsRot);
}

namespace {

// A linear blend of rotations, renormalised, the short way round.
Quat nlerp(const Quat& a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::lerp(a, b, clamp01(t)));
}

}  // namespace

void CarDriverHandler::awake() {
    animator = gameObject().getComponent<Animator>();
    if (GameObject* h = hands.get()) startHandsRot = h->transform().localRotation();
    _CarUserControl = gameObject().root()->getComponent<CarUserControl>();
}

void CarDriverHandler::update() {
    CarUserControl* input = _CarUserControl.get();
    GameObject* h = hands.get();
    if (!input || !h) return;
    float steer = input->h;
    float dt = Time::deltaTime();
    Transform& ht = h->transform();
    GameObject* wheel = SteeringWheel.get();
    if (steer > 0.2f || steer < -0.2f) {
        if (std::abs(ht.localRotation().z - startHandsRot.z) < HandleTurnLimit) {
            rotateAmount = steer * Sensitivity * -2 * clamp01(10 * dt);
            Quat turn = angleAxis(rotateAmount, kForward);
            ht.setLocalRotation(ht.localRotation() * turn);
            if (wheel) wheel->transform().setLocalRotation(wheel->transform().localRotation() * turn);
        }
    } else {
        ht.setLocalRotation(nlerp(ht.localRotation(), startHandsRot, 5 * dt));
        // The wheel springs back towards the hands' starting pose, not a pose of its own.
        if (wheel) wheel->transform().setLocalRotation(nlerp(wheel->transform().localRotation(), startHandsRot, 5 * dt));
    }
}

void CarDriverHandler::onAnimatorIK(int) {
    Animator* a = animator.get();
    if (!a || !a->enabled()) return;
    const AvatarIKGoal goals[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                                  AvatarIKGoal::LeftFoot};
    const Ref<GameObject>* points[] = {&IKPoints.RightHand, &IKPoints.LeftHand, &IKPoints.RightFoot,
                                       &IKPoints.LeftFoot};
    float weight = IkActive ? 1.0f : 0.0f;
    for (AvatarIKGoal g : goals) {
        a->setIKPositionWeight(g, weight);
        a->setIKRotationWeight(g, weight);
    }
    if (!IkActive) return;
    for (int i = 0; i < 4; ++i)
        if (GameObject* p = points[i]->get()) {
            a->setIKPosition(goals[i], p->transform().position());
            a->setIKRotation(goals[i], p->transform().rotation());
        }
}

void CarDriverHandler::FncResetHandsRot() {
    if (GameObject* h = hands.get()) h->transform().setRotation(startHandsRot);
}
