#include "game/flow/RobotMode.h"

#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"
#include "game/vehicle/RCC_EnterExitCar.h"
#include "game/vehicle/RCC_EnterExitPlayer.h"
#include "game/vehicle/RobotCharacter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fx/particle_system.h"
#include "platform/input/input.h"

using namespace engine;

namespace {
constexpr float kAimClickVolume = 0.5f;

template <class T>
T* onRobot(const canvas_handler& hub) {
    GameObject* robot = hub.fps_Object.get();
    return robot ? robot->getComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void RobotMode::ExitVehicle() {
    panels::setActive(hub_.robotScreen, true);
    hub_.invoke("OffScreen", kScreenSeconds);
    hub_.invoke("CallRobot", kSwapDelay);
}

void RobotMode::CallRobot() {
    Log::info("Reset");
    if (RCC_EnterExitCar::instance) RCC_EnterExitCar::instance->fps_player_settings();
}

void RobotMode::backIntoTruck() {
    if (panels::shown(hub_.fps_Object) && RCC_EnterExitCar::instance)
        RCC_EnterExitCar::instance->fps_player_settings();
}

void RobotMode::OffScreen() {
    panels::setActive(hub_.robotScreen, false);
}

void RobotMode::AimStraight() {
    if (AudioSource* s = hub_.scene().Source.get()) s->playOneShot(hub_.scene().btn_click, kAimClickVolume);
    hub_.Aimed = !hub_.Aimed;
    if (auto* cameras = onRobot<RCC_EnterExitPlayer>(hub_)) cameras->Tps_Fps(!hub_.Aimed);
    if (auto* character = onRobot<RobotCharacter>(hub_)) character->AimStraight(hub_.Aimed);
    panels::setActive(hub_.CrossHair, hub_.Aimed);
    panels::setActive(hub_.JoyStick, !hub_.Aimed);
}

void RobotMode::Shoot(bool status) {
    Log::info("ruvo");
    if (auto* character = onRobot<RobotCharacter>(hub_)) character->AimStraight(status);
    fire_watre();
    hub_.Aimed = status;
}

void RobotMode::fire_watre() {
    GameObject* jet = hub_.water_Object.get();
    if (auto* water = jet ? jet->getComponent<ParticleSystem>() : nullptr)
        water->emissionEnabled = !water->emissionEnabled;
}

void RobotMode::fireKey() {
    // While driving the key would leave the jet running and the robot aimed for the next time it is out.
    if (Input::getActionDown(actions::kFire) && panels::shown(hub_.fps_Object)) Shoot(true);
}
