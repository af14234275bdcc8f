#include "game/flow/PlayerTruck.h"

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
#include "game/cameras/RCC_Camera.h"
#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/RobotCharacter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/minimap.h"
#include "platform/vehicle/car_controller.h"

using namespace engine;
using panels::setActive;

namespace {

RCC_Camera* chaseCamera(const Ref<GameObject>& mainCamera) {
    GameObject* cam = mainCamera.get();
    return cam ? cam->getComponent<RCC_Camera>() : nullptr;
}

}  // namespace

void PlayerTruck::CreatePlayer() {
    if (GameObject* old = hub_.scene().Player.get()) {
        if (GameObject* marker = hub_.position_to_creat.get())
            marker->transform().setPosition(old->transform().position() + Vec3(0, 1, 0));
        Engine::current().destroy(old);
    }
    int& number = hub_.PlayerNo;
    number = StoredKeys::PlayerNo.read();
    const auto& templates = hub_.Player_to_creat;
    // A stored number outside the templates (an older build, a damaged store) falls back to the first
    // truck instead of indexing past the list.
    if (number < 0 || number >= static_cast<int>(templates.size()) || !templates[number]) {
        Log::warning("Stored PlayerNo " + std::to_string(number) + " names no truck; using truck 0");
        number = 0;
        StoredKeys::PlayerNo.write(0);
    }
    Vec3 spawn = hub_.position_to_creat ? hub_.position_to_creat->transform().position() : Vec3(0);
    hub_.scene().Player = Engine::current().instantiate(*templates[number], spawn, Quat(1, 0, 0, 0));
    GameObject* truck = hub_.scene().Player.get();
    if (RCC_Camera* chase = chaseCamera(hub_.scene().MainCamera)) chase->SetPlayerCar(truck);
    if (CamRotateAround* orbit = hub_.CameraOrbit.get()) orbit->Target = truck;
    if (Minimap* map = hub_.MiniMapView.get()) map->target = truck;
    hub_.scene().CS = truck->getComponent<ControlsSwitcher>();
    hub_.options().applyToTruck();
    setActive(hub_.SelectedFly, false);
    if (CameraSwitch* cams = hub_.CamSwitch.get()) cams->GetCams();
}

void PlayerTruck::StartCar() {
    if (GameObject* truck = hub_.scene().Player.get())
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::None);
}

void PlayerTruck::StopCar() {
    if (GameObject* truck = hub_.scene().Player.get())
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::FreezeAll);
}

void PlayerTruck::Fly() {
    ControlsSwitcher* cs = hub_.scene().CS.get();
    // With time stopped (the quit dialog over the display) the F key must not fold the wings unseen.
    if (!cs || Time::timeScale() == 0) return;
    hub_.screens().clickSound();
    cs->Fly();
    if (GameObject* marker = hub_.SelectedFly.get()) marker->setActive(!marker->activeSelf());
}

void PlayerTruck::Booster(bool GetBoosted) {
    hub_.GetBoost = GetBoosted;
    ControlsSwitcher* cs = hub_.scene().CS.get();
    if (!cs) return;
    setActive(cs->BoostParticle, hub_.GetBoost);
    cs->NosEffect(hub_.GetBoost);
}

// Each frame with a truck: the booster drains its meter while held and refills it otherwise. The
// engine power steps are per frame.
void PlayerTruck::boosterMeterStep() {
    ControlsSwitcher* cs = hub_.scene().CS.get();
    UiImage* meter = hub_.BoostImg.get();
    if (!cs || !meter) return;
    float fill = meter->fillAmount();
    if (hub_.GetBoost) {
        if (fill > 0.001f) {
            meter->setFillAmount(fill - 0.13f * Time::deltaTime());
            cs->SpeedBoosterUp();
        } else if (cs->UseExtrnalBoost) {
            cs->UseExtrnalBoost = false;
        }
    } else if (fill < 0.999f) {
        meter->setFillAmount(fill + 0.13f * Time::deltaTime());
        cs->SpeedBoosterDown();
    }
}

void PlayerTruck::BrakeParticleEffect() {
    ControlsSwitcher* cs = hub_.scene().CS.get();
    if (!cs) return;
    if (hub_.SelectedFly && hub_.SelectedFly->activeSelf()) {
        setActive(cs->BrakeParticle, true);
    } else if (GameObject* truck = hub_.scene().Player.get()) {
        if (auto* car = truck->getComponentInChildren<CarController>(true)) car->ResetBrakeInput = true;
    }
}

void PlayerTruck::ResetCar() {
    hub_.screens().clickSound();
    GameObject* truck = hub_.scene().Player.get();
    if (!truck) return;
    Transform& tr = truck->transform();
    tr.setEulerAngles(Vec3(0, tr.eulerAngles().y + 10, 0));
    tr.setPosition(tr.position() + Vec3(0, 1, 0));
}

void PlayerTruck::ResetBoot() {
    hub_.screens().clickSound();
    GameObject* robot = hub_.fps_Object.get();
    GameObject* truck = hub_.scene().Player.get();
    if (!robot || !truck) return;
    robot->transform().setPosition(truck->transform().position() + Vec3(0, 1, 0));
    if (auto* character = robot->getComponent<RobotCharacter>()) character->Jumping();
}

void PlayerTruck::setChaseCameraEnabled(bool on) {
    if (RCC_Camera* chase = chaseCamera(hub_.scene().MainCamera)) chase->setEnabled(on);
}

void PlayerTruck::setChaseHeight(float metres) {
    if (RCC_Camera* chase = chaseCamera(hub_.scene().MainCamera)) chase->TPSHeight = metres;
}
