#pragma once
// The robot on foot as the controller sees it: the robot button's sequence (transition screen at once,
// the swap at 1.1 s, the screen gone at 2 s), the aim toggle, the fire control and the water jet's
// emission. The FIRE button (and its key and gamepad trigger, the "Fire" action) sprays while held,
// or with the player's toggle option turns the water on at one press and off at the next.
#include "game/hub/GameplayHub.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class GameObject;
}
struct GameplayScene;

class RobotMode {
public:
    static constexpr float kSwapDelay = 1.1f;
    static constexpr float kScreenSeconds = 2;

    explicit RobotMode(GameplayScene& scene) : scene_(scene) {}
    static void describe(engine::TypeInfo<RobotMode>& t);

    engine::Ref<engine::GameObject> robotButton;
    engine::Ref<engine::GameObject> fps_Object;         // the robot
    engine::Ref<engine::GameObject> freeCam;            // its camera rig
    engine::Ref<engine::GameObject> mobile_controls;    // driving controls
    engine::Ref<engine::GameObject> joystick_controls;  // the robot's controls
    engine::Ref<engine::GameObject> fire_man;           // shown while driving
    engine::Ref<engine::GameObject> in_out;             // shown while the robot is out
    engine::Ref<engine::GameObject> robotScreen;        // the transition screen of a swap
    engine::Ref<engine::GameObject> CrossHair;
    engine::Ref<engine::GameObject> JoyStick;      // the robot's movement stick
    engine::Ref<engine::GameObject> water_Object;  // the water jet's particle system
    bool Aimed = false;                            // aiming or spraying

    void ExitVehicle();
    void CallRobot();
    void OffScreen();
    void AimStraight();
    void Shoot(bool status);
    void fire_watre();
    // The FIRE control going down (true) or up (false), as the fire option has it.
    void FireControl(bool down);

    // Each frame: water left running stops when the robot is no longer out or the game is paused.
    void update();

    // At a mission's end: a robot on foot gets back in.
    void backIntoTruck();
    void showRobotButton(bool shown);
    GameplayHub::RobotSwap swap() const;
    engine::GameObject* onFoot() const;  // the robot while it is out of the truck, or null

private:
    bool spraying() const;
    GameplayScene& scene_;
};
