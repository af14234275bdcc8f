#pragma once
// On the seated driver: turns the hands holder and the steering wheel with the player's steering,
// lets them spring back when the stick is released, and pins the hands and feet to the wheel and
// pedals through the animator's inverse kinematics.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class Animator;
class CarUserControl;
}  // namespace engine

struct IKPointsClass {
    engine::Ref<engine::GameObject> RightHand;
    engine::Ref<engine::GameObject> LeftHand;
    engine::Ref<engine::GameObject> RightFoot;
    engine::Ref<engine::GameObject> LeftFoot;
    static void describe(engine::TypeInfo<IKPointsClass>& t);
};

class CarDriverHandler : public engine::Component {
public:
    static void describe(engine::TypeInfo<CarDriverHandler>& t);

    float Sensitivity = 5;         // degrees of turn per frame step per unit of steering
    float HandleTurnLimit = 0.2f;  // how far the hands may turn: a limit on the z of their local rotation
                                   // quaternion (not degrees)
    IKPointsClass IKPoints;
    bool IkActive = false;  // pin hands and feet to the points
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> hands;
    engine::Ref<engine::GameObject> SteeringWheel;
    engine::Quat startHandsRot{1, 0, 0, 0};
    float rotateAmount = 0;  // last turn step, degrees
    engine::Ref<engine::CarUserControl>
        _CarUserControl;  // NOLINT(bugprone-reserved-identifier): the field's scene name

    void awake() override;
    void update() override;
    void onAnimatorIK(int layer) override;

    void FncResetHandsRot();
};
