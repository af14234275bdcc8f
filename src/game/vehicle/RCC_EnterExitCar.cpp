/*
 * Swaps the player between the truck and the robot on foot by flipping paired objects in opposite
 * directions. The robot's own active flag is the only state consulted, so whatever else shows or
 * hides it decides which way the next call goes. The hub supplies the objects and stops or starts
 * the truck last.
 */
#include "game/vehicle/RCC_EnterExitCar.h"

#include "game/hub/GameplayHub.h"
#include "game/vehicle/RobotOrbitCamera.h"
#include "platform/core/game_object.h"
#include "platform/vehicle/car_user_control.h"

using namespace engine;

namespace {
// Skips a null object, so one absent piece doesn't halt the swap.
void setActive(GameObject* object, bool on) {
    if (object) object->setActive(on);
}
}  // namespace

void RCC_EnterExitCar::describe(TypeInfo<RCC_EnterExitCar>& t) {
    t.field("getOutPosition", &RCC_EnterExitCar::getOutPosition)
        .field("playerIn", &RCC_EnterExitCar::playerIn);
    t.op("fps_player_settings", &RCC_EnterExitCar::fps_player_settings);
}

void RCC_EnterExitCar::awake() {
    instance = this;
}

void RCC_EnterExitCar::fps_player_settings() {
    GameplayHub* host = GameplayHub::current();
    if (!host) return;
    const GameplayHub::RobotSwap o = host->robotSwap();
    if (!o.robot) return;
    // Taken before the toggles, since activating the robot below flips this flag.
    const bool leaving = !o.robot->activeSelf();
    auto* input = gameObject().getComponent<CarUserControl>();

    setActive(o.robotControls, leaving);
    setActive(o.drivingControls, !leaving);
    setActive(o.robotSide, leaving);
    setActive(o.drivingSide, !leaving);
    setActive(o.drivingCamera, !leaving);
    setActive(o.robot, leaving);
    setActive(o.robotCamera, leaving);
    if (input) input->canDrive = !leaving;
    setActive(playerIn.get(), !leaving);
    if (leaving) {
        host->stopTruck();
        if (GameObject* at = getOutPosition.get())
            o.robot->transform().setPositionAndRotation(at->transform().position(),
                                                        at->transform().rotation());
        // Needs the robot already placed: a yaw of 90 read here snaps the rig to 270.
        if (auto* rig = o.robotCamera ? o.robotCamera->getComponent<RobotOrbitCamera>() : nullptr)
            rig->lookAlong(o.robot->transform().eulerAngles().y);
    } else {
        host->startTruck();
    }
}
