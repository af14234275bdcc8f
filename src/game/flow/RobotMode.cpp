/*
 * Swaps the player between truck and robot, and controls the robot's aim and water jet. The swap
 * itself is handed to RCC_EnterExitCar; this class times it and covers it with a screen. Whether
 * water runs is read from the jet's emission flag through spraying(), and FireControl and update
 * change it through Shoot, which also passes the state to the robot's character and to Aimed.
 */
#include "game/flow/RobotMode.h"

#include "game/hub/GameplayScene.h"
#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/RCC_EnterExitCar.h"
#include "game/vehicle/RCC_EnterExitPlayer.h"
#include "game/vehicle/RobotCharacter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"

using namespace engine;

void RobotMode::describe(TypeInfo<RobotMode>& t) {
    t.field("robotButton", &RobotMode::robotButton)
        .field("fps_Object", &RobotMode::fps_Object)
        .field("freeCam", &RobotMode::freeCam)
        .field("mobile_controls", &RobotMode::mobile_controls)
        .field("joystick_controls", &RobotMode::joystick_controls)
        .field("fire_man", &RobotMode::fire_man)
        .field("in_out", &RobotMode::in_out)
        .field("robotScreen", &RobotMode::robotScreen)
        .field("CrossHair", &RobotMode::CrossHair)
        .field("JoyStick", &RobotMode::JoyStick)
        .field("water_Object", &RobotMode::water_Object)
        .field("Aimed", &RobotMode::Aimed)
        .op("ExitVehicle", &RobotMode::ExitVehicle)
        .op("CallRobot", &RobotMode::CallRobot)
        .op("OffScreen", &RobotMode::OffScreen)
        .op("AimStraight", &RobotMode::AimStraight)
        .op("Shoot", &RobotMode::Shoot)
        .op("fire_watre", &RobotMode::fire_watre)
        .op("FireControl", &RobotMode::FireControl);
}

namespace {
constexpr float kAimClickVolume = 0.5f;

// Null when the robot is absent or carries no such component, so callers need a single test.
template <class T>
T* onRobot(const Ref<GameObject>& robotObject) {
    GameObject* robot = robotObject.get();
    return robot ? robot->getComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void RobotMode::ExitVehicle() {
    panels::setActive(robotScreen, true);
    // The strings match op names registered in describe, so rename them together. kSwapDelay must
    // stay below kScreenSeconds: the swap then happens while the screen still covers it, with 0.9
    // s to spare.
    scene_.controller->invoke("OffScreen", kScreenSeconds);
    scene_.controller->invoke("CallRobot", kSwapDelay);
}

void RobotMode::CallRobot() {
    Log::info("Reset");
    if (RCC_EnterExitCar::instance) RCC_EnterExitCar::instance->fps_player_settings();
}

void RobotMode::backIntoTruck() {
    // CallRobot makes the same call to bring the robot out, so it is made here only while the
    // robot is shown; a player already in the truck must not be swapped.
    if (panels::shown(fps_Object) && RCC_EnterExitCar::instance)
        RCC_EnterExitCar::instance->fps_player_settings();
}

void RobotMode::OffScreen() {
    panels::setActive(robotScreen, false);
}

void RobotMode::AimStraight() {
    if (AudioSource* s = scene_.Source.get()) s->playOneShot(scene_.btn_click, kAimClickVolume);
    // Flipped first because the lines below read the new value: when aiming starts, Tps_Fps gets
    // false, the crosshair appears and the stick goes.
    Aimed = !Aimed;
    if (auto* cameras = onRobot<RCC_EnterExitPlayer>(fps_Object)) cameras->Tps_Fps(!Aimed);
    if (auto* character = onRobot<RobotCharacter>(fps_Object)) character->AimStraight(Aimed);
    panels::setActive(CrossHair, Aimed);
    panels::setActive(JoyStick, !Aimed);
}

// fire_watre flips the emission without looking at status, so callers must ask for a state that
// differs from spraying(). Shoot(true) with the water already on would turn it off.
void RobotMode::Shoot(bool status) {
    Log::info("ruvo");
    if (auto* character = onRobot<RobotCharacter>(fps_Object)) character->AimStraight(status);
    fire_watre();
    Aimed = status;
}

void RobotMode::fire_watre() {
    GameObject* jet = water_Object.get();
    if (auto* water = jet ? jet->getComponent<ParticleSystem>() : nullptr)
        water->emissionEnabled = !water->emissionEnabled;
}

bool RobotMode::spraying() const {
    GameObject* jet = water_Object.get();
    auto* water = jet ? jet->getComponent<ParticleSystem>() : nullptr;
    return water && water->emissionEnabled;
}

// The jet's own state decides, not a count of presses: a mission's end turns the water off behind
// the control's back, and the next press must turn it on, not off.
void RobotMode::FireControl(bool down) {
    if (StoredKeys::FireToggle.read() != 0) {
        // With the toggle option a release does nothing; only the press changes the water.
        if (down) Shoot(!spraying());
    } else if (down != spraying()) {
        // With the hold option this runs only when control and jet disagree, so a release after
        // update has already stopped the water does not flip it on again.
        Shoot(down);
    }
}

void RobotMode::update() {
    // Once Shoot(false) has cleared the emission, spraying() is false and later frames do nothing.
    if (spraying() && (!panels::shown(fps_Object) || Time::timeScale() == 0)) Shoot(false);
}

void RobotMode::showRobotButton(bool shown) {
    panels::setActive(robotButton, shown);
}

GameplayHub::RobotSwap RobotMode::swap() const {
    // Filled by position, so the order must match the members of RobotSwap. Several share a
    // pointer type, and the compiler would not notice two of them exchanged.
    return GameplayHub::RobotSwap{fps_Object.get(),        scene_.MainCamera.get(), freeCam.get(),
                                  mobile_controls.get(),   joystick_controls.get(), fire_man.get(),
                                  in_out.get()};
}

GameObject* RobotMode::onFoot() const {
    return panels::shown(fps_Object) ? fps_Object.get() : nullptr;
}
