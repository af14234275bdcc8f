/*
 * Keeps the robot's cameras in step with its state: the third-person one follows this component
 * being enabled or disabled, and Tps_Fps shows one camera while hiding the other. On start it also
 * switches off the driving camera and takes the aiming camera from the RobotCharacter, replacing a
 * scene value.
 */
#include "game/vehicle/RCC_EnterExitPlayer.h"

#include "game/hub/GameplayHub.h"
#include "game/vehicle/RobotCharacter.h"
#include "platform/core/game_object.h"

using namespace engine;

namespace {
void setActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}
}  // namespace

void RCC_EnterExitPlayer::describe(TypeInfo<RCC_EnterExitPlayer>& t) {
    t.field("rootOfPlayer", &RCC_EnterExitPlayer::rootOfPlayer)
        .field("TPSCamera", &RCC_EnterExitPlayer::TPSCamera)
        .field("FpsCamera", &RCC_EnterExitPlayer::FpsCamera)
        .field("playerType", &RCC_EnterExitPlayer::playerType);
    t.op("Tps_Fps", &RCC_EnterExitPlayer::Tps_Fps);
}

void RCC_EnterExitPlayer::start() {
    // Filled in first, because the search below dereferences the root without a check.
    if (!rootOfPlayer) rootOfPlayer = gameObject().root();
    if (GameplayHub* hub = GameplayHub::current())
        if (GameObject* driving = hub->robotSwap().drivingCamera) driving->setActive(false);
    if (auto* character = rootOfPlayer->getComponentInChildren<RobotCharacter>(true))
        FpsCamera = character->FpsCamera;
}

void RCC_EnterExitPlayer::onEnable() {
    setActive(TPSCamera, true);
}

void RCC_EnterExitPlayer::onDisable() {
    setActive(TPSCamera, false);
}

void RCC_EnterExitPlayer::Tps_Fps(bool tps) {
    setActive(TPSCamera, tps);
    setActive(FpsCamera, !tps);
}
