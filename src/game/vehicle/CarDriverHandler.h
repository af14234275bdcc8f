#pragma once
// The seated driver: turns the steering wheel and the hands holder with the player's steering, lets
// them spring back when the input is released, and pins hands and feet to the wheel and pedals
// through the animator's inverse kinematics.
#include "platform/core/component.h"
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

    float Sensitivity = 5;        // steering turn rate factor
    float HandleTurnLimit = 0.2f; // limit on the z component of the hands' local rotation (a quaternion part)
    IKPointsClass IKPoints;
    bool IkActive = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> hands;
    engine::Ref<engine::GameObject> SteeringWheel;
    engine::Quat startHandsRot{1, 0, 0, 0};
    float rotateAmount = 0;
    engine::Ref<engine::CarUserControl> _CarUserControl;

    void awake() override;
    void update() override;
    void onAnimatorIK(int layer) override;
    void FncResetHandsRot();
};
