#pragma once
// The driving view: chases its target from behind and above, easing its yaw and height, and widens
// the field of view with speed. Its first child is the orbit pivot, which this camera eases back to
// straight behind once the player's finger lifts. While it follows someone walking to or from the
// truck (a rescue's passenger), the lens stands off the truck's nose, swung a little to the walker's
// side, and frames both, rather than showing the truck's flank from behind the walker.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class Rigidbody;
class Camera;
}  // namespace engine
class CamRotateAround;

class RCC_Camera : public engine::Component {
public:
    static void describe(engine::TypeInfo<RCC_Camera>& t);

    engine::Ref<engine::GameObject> playerCar;  // the target; set through SetPlayerCar
    engine::Ref<engine::Rigidbody> playerRigid;
    engine::Ref<CamRotateAround> _camRotateAround;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> pivot;
    float TPSDistance = 6;         // metres behind the target
    float TPSHeight = 4;           // metres above the target
    float TPSHeightDamping = 5;    // height easing rate, per second
    float TPSRotationDamping = 3;  // yaw easing rate, per second
    float targetFieldOfView = 60;  // degrees the view eases towards
    float TPSMinimumFOV = 50;      // degrees at standstill
    float TPSMaximumFOV = 60;      // degrees at 250 km/h and above
    float speed = 0;               // eased forward speed of the target, km/h
    engine::Vec3 collisionPos{0};
    engine::Quat collisionRot{1, 0, 0, 0};
    float index = 0;          // field-of-view wobble phase
    float wallMargin = 0.5f;  // metres kept between the view and a solid it would end up inside

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    void SetPlayerCar(engine::GameObject* target);
    // The target as a property: setting it binds as SetPlayerCar does.
    engine::GameObject* _playerCar() const { return playerCar.get(); }
    void _playerCar(engine::GameObject* target) { SetPlayerCar(target); }

private:
    bool chasing() const;
    // Where the view may stand on its way from the look point to `wanted`: in front of the first
    // building between them, so the camera never sits inside a wall.
    engine::Vec3 clearOfWalls(const engine::Vec3& lookAt, const engine::Vec3& wanted) const;
    engine::Vec3 outOfTheFollowed(const engine::Vec3& at) const;
    // The truck, when the target is someone else walking to or from it.
    engine::GameObject* truckWalkedTo() const;
    void frameWalk(engine::Camera& lens, const engine::GameObject& truck);
    float walkSide_ = 1;  // the side of the truck a framed walk takes: +1 its right
    bool walkSideKnown_ = false;
};
