#pragma once
// A camera rig that orbits a target: the rig's object follows the target and turns about the vertical
// axis with the horizontal look axis ("Mouse X"); its camera's parent, the pivot, tilts with the
// vertical one ("Mouse Y"). The camera sits on the pivot wherever the scene places it.
//
//   rig (this component, yaw)  →  pivot (tilt)  →  camera
//
// Scene fields:
//   target              the transform followed; with autoTargetPlayer the object tagged "Player" is
//                       taken whenever it is missing or inactive
//   updateType          when the rig follows: 0 each physics step, 1 late in the frame, 2 only when
//                       manualUpdate is called
//   moveSpeed           how fast the rig catches up with the target (share of the gap per second)
//   turnSpeed           degrees of yaw and tilt per unit of look input
//   turnSmoothing       0 turns at once; otherwise the share of the way per second towards the aim
//   tiltMax, tiltMin    degrees the pivot may tilt down (max) and up (min)
//   verticalAutoReturn  the tilt follows the stick's deflection and springs back when it is let go
//   lockCursor          while the rig is enabled the mouse cursor is locked (Input::lockCursor), so
//                       the mouse looks without a button held; disabling the rig always lets it go
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class OrbitCameraRig : public Component {
public:
    enum UpdateType { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };

    Ref<GameObject> target;
    bool autoTargetPlayer = true;
    int updateType = FixedUpdate;
    float moveSpeed = 1;
    float turnSpeed = 1.5f;
    float turnSmoothing = 0;
    float tiltMax = 75;
    float tiltMin = 45;
    bool verticalAutoReturn = false;
    bool lockCursor = false;

    float lookAngle() const { return lookAngle_; }
    float tiltAngle() const { return tiltAngle_; }
    Transform* cameraTransform() const { return cam_; }
    Transform* pivot() const { return pivot_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void manualUpdate();
    // Jumps to the target and to a look angle at once, level: a rig taking over a new view.
    void snapTo(float lookAngle);

protected:
    template <class T>
    static void describeRig(TypeInfo<T>& t) {
        t.field("target", &T::target)
            .field("autoTargetPlayer", &T::autoTargetPlayer)
            .field("updateType", &T::updateType)
            .field("moveSpeed", &T::moveSpeed)
            .field("turnSpeed", &T::turnSpeed)
            .field("turnSmoothing", &T::turnSmoothing)
            .field("tiltMax", &T::tiltMax)
            .field("tiltMin", &T::tiltMin)
            .field("verticalAutoReturn", &T::verticalAutoReturn)
            .field("lockCursor", &T::lockCursor);
    }
    // The look input of this frame: (yaw, tilt) in axis units.
    virtual Vec2 lookInput() const;

private:
    void follow(float dt);
    void turn(const Vec2& look);

    Transform* cam_ = nullptr;
    Transform* pivot_ = nullptr;
    Vec3 pivotEulers_{0};
    Quat pivotTargetRot_{1, 0, 0, 0};
    Quat rigTargetRot_{1, 0, 0, 0};
    float lookAngle_ = 0;
    float tiltAngle_ = 0;
};

}  // namespace engine
