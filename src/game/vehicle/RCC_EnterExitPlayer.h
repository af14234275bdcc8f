#pragma once
// On the robot: switches between its orbiting third-person camera and its aiming camera.
//
// Scene fields:
//   rootOfPlayer  the robot's root object (taken by default)
//   TPSCamera     the orbiting camera object, shown while the robot is out and not aiming
//   FpsCamera     the aiming camera object, taken from the robot's RobotCharacter
//   playerType    0 first person, 1 third person (kept for the scene)
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class RCC_EnterExitPlayer : public engine::Component {
public:
    enum PlayerType { FPS = 0, TPS = 1 };

    static void describe(engine::TypeInfo<RCC_EnterExitPlayer>& t);

    engine::Ref<engine::GameObject> rootOfPlayer;
    engine::Ref<engine::GameObject> TPSCamera;
    engine::Ref<engine::GameObject> FpsCamera;
    int playerType = TPS;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void Tps_Fps(bool tps);
};
