/*
 * Creates the player's truck from the stored choice and carries out the commands that act on it.
 * CreatePlayer puts the new truck and its ControlsSwitcher into the shared scene, and the other
 * methods fetch them from there on each call, doing nothing to the truck while they are absent.
 * Booster records whether boost is held, and boosterMeterStep turns that into meter and engine
 * changes frame by frame. The SelectedFly marker doubles as state: Fly flips it and
 * BrakeParticleEffect reads it.
 */
#include "game/flow/PlayerTruck.h"

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
#include "game/cameras/RCC_Camera.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/RobotMode.h"
#include "game/hub/GameplayScene.h"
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

void PlayerTruck::describe(TypeInfo<PlayerTruck>& t) {
    t.field("Player_to_creat", &PlayerTruck::Player_to_creat)
        .required()
        .field("position_to_creat", &PlayerTruck::position_to_creat)
        .field("PlayerNo", &PlayerTruck::PlayerNo)
        .field("CameraOrbit", &PlayerTruck::CameraOrbit)
        .field("CamSwitch", &PlayerTruck::CamSwitch)
        .field("MiniMapView", &PlayerTruck::MiniMapView)
        .field("WingsNameString", &PlayerTruck::WingsNameString)
        .field("WingNoText", &PlayerTruck::WingNoText)
        .field("WingNameText", &PlayerTruck::WingNameText)
        .field("SelectedFly", &PlayerTruck::SelectedFly)
        .field("BoosterBtn", &PlayerTruck::BoosterBtn)
        .field("BoostImg", &PlayerTruck::BoostImg)
        .field("GetBoost", &PlayerTruck::GetBoost)
        .op("CreatePlayer", &PlayerTruck::CreatePlayer)
        .op("StartCar", &PlayerTruck::StartCar)
        .op("StopCar", &PlayerTruck::StopCar)
        .op("Fly", &PlayerTruck::Fly)
        .op("Booster", &PlayerTruck::Booster)
        .op("BrakeParticleEffect", &PlayerTruck::BrakeParticleEffect)
        .op("ResetCar", &PlayerTruck::ResetCar)
        .op("ResetBoot", &PlayerTruck::ResetBoot);
}

namespace {

// Looked up afresh on each call; null when there is no main camera or it carries no RCC_Camera, so
// callers must check.
RCC_Camera* chaseCamera(const Ref<GameObject>& mainCamera) {
    GameObject* cam = mainCamera.get();
    return cam ? cam->getComponent<RCC_Camera>() : nullptr;
}

}  // namespace

void PlayerTruck::CreatePlayer() {
    if (GameObject* old = scene_.Player.get()) {
        // The marker takes the old truck's place, one unit higher, before the old truck is
        // destroyed, so the replacement spawns where the player was. A truck at (5, 0, 8) gives a
        // spawn at (5, 1, 8).
        if (GameObject* marker = position_to_creat.get())
            marker->transform().setPosition(old->transform().position() + Vec3(0, 1, 0));
        Engine::current().destroy(old);
    }
    // A reference, so the fallback below also corrects the PlayerNo field.
    int& number = PlayerNo;
    number = StoredKeys::PlayerNo.read();
    const auto& templates = Player_to_creat;
    // A stored number outside the templates (an older build, a damaged store) falls back to the first
    // truck instead of indexing past the list.
    if (number < 0 || number >= static_cast<int>(templates.size()) || !templates[number]) {
        Log::warning("Stored PlayerNo " + std::to_string(number) + " names no truck; using truck 0");
        number = 0;
        StoredKeys::PlayerNo.write(0);
    }
    Vec3 spawn = position_to_creat ? position_to_creat->transform().position() : Vec3(0);
    // The scene must hold the new truck before applyToTruck runs, because that call finds the
    // truck through scene_.Player.
    scene_.Player = Engine::current().instantiate(*templates[number], spawn, Quat(1, 0, 0, 0));
    GameObject* truck = scene_.Player.get();
    if (RCC_Camera* chase = chaseCamera(scene_.MainCamera)) chase->SetPlayerCar(truck);
    if (CamRotateAround* orbit = CameraOrbit.get()) orbit->Target = truck;
    if (Minimap* map = MiniMapView.get()) map->target = truck;
    // Null when the truck has no ControlsSwitcher on its own object, which is why the methods
    // below test it.
    scene_.CS = truck->getComponent<ControlsSwitcher>();
    options_.applyToTruck();
    // Fly toggles the marker rather than setting it, so each new truck has to begin with it
    // hidden.
    setActive(SelectedFly, false);
    if (CameraSwitch* cams = CamSwitch.get()) cams->GetCams();
}

void PlayerTruck::StartCar() {
    if (GameObject* truck = scene_.Player.get())
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::None);
}

// Freezes movement and rotation until StartCar lifts every constraint.
void PlayerTruck::StopCar() {
    if (GameObject* truck = scene_.Player.get())
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::FreezeAll);
}

void PlayerTruck::Fly() {
    ControlsSwitcher* cs = scene_.CS.get();
    // With time stopped (the quit dialog over the display) the F key must not fold the wings unseen.
    if (!cs || Time::timeScale() == 0) return;
    scene_.clickSound();
    cs->Fly();
    if (GameObject* marker = SelectedFly.get()) marker->setActive(!marker->activeSelf());
}

void PlayerTruck::Booster(bool GetBoosted) {
    // Stored before the check, so the held state is kept even when no controls exist yet.
    GetBoost = GetBoosted;
    ControlsSwitcher* cs = scene_.CS.get();
    if (!cs) return;
    setActive(cs->BoostParticle, GetBoost);
    cs->NosEffect(GetBoost);
}

// Each frame with a truck: the booster drains its meter while held and refills it otherwise. The
// engine power steps are per frame.
void PlayerTruck::boosterMeterStep() {
    ControlsSwitcher* cs = scene_.CS.get();
    UiImage* meter = BoostImg.get();
    if (!cs || !meter) return;
    float fill = meter->fillAmount();
    if (GetBoost) {
        // The small margins at both ends stop the meter and the power steps together: a full meter
        // with the booster released, or an empty one with it held, no longer calls
        // SpeedBoosterDown or SpeedBoosterUp.
        if (fill > 0.001f) {
            meter->setFillAmount(fill - kBoosterMeterRate * Time::deltaTime());
            cs->SpeedBoosterUp();
        } else if (cs->UseExtrnalBoost) {
            // Reached once the meter has run out with the booster still held; the flag is cleared
            // once and later frames skip it.
            cs->UseExtrnalBoost = false;
        }
    } else if (fill < 0.999f) {
        meter->setFillAmount(fill + kBoosterMeterRate * Time::deltaTime());
        cs->SpeedBoosterDown();
    }
}

void PlayerTruck::BrakeParticleEffect() {
    ControlsSwitcher* cs = scene_.CS.get();
    if (!cs) return;
    // The marker picks the kind of braking: shown, the brake particles are switched on; hidden,
    // the request goes to the truck's CarController as a flag.
    if (SelectedFly && SelectedFly->activeSelf()) {
        setActive(cs->BrakeParticle, true);
    } else if (GameObject* truck = scene_.Player.get()) {
        if (auto* car = truck->getComponentInChildren<CarController>(true)) car->ResetBrakeInput = true;
    }
}

void PlayerTruck::ResetCar() {
    scene_.clickSound();
    GameObject* truck = scene_.Player.get();
    if (!truck) return;
    Transform& tr = truck->transform();
    // Zero pitch and roll put an overturned truck back on its wheels, while the heading is kept
    // but for a 10 degree turn: heading 90 becomes 100. The lift that follows gives it room to
    // settle.
    tr.setEulerAngles(Vec3(0, tr.eulerAngles().y + 10, 0));
    tr.setPosition(tr.position() + Vec3(0, 1, 0));
}

void PlayerTruck::ResetBoot() {
    scene_.clickSound();
    GameObject* robot = robot_.fps_Object.get();
    GameObject* truck = scene_.Player.get();
    if (!robot || !truck) return;
    // Brings the robot to one unit above the truck before Jumping is called, so the jump begins
    // from there.
    robot->transform().setPosition(truck->transform().position() + Vec3(0, 1, 0));
    if (auto* character = robot->getComponent<RobotCharacter>()) character->Jumping();
}

// Nothing is remembered here: without a chase camera the request is dropped, and the same holds
// for setChaseHeight.
void PlayerTruck::setChaseCameraEnabled(bool on) {
    if (RCC_Camera* chase = chaseCamera(scene_.MainCamera)) chase->setEnabled(on);
}

void PlayerTruck::setChaseHeight(float metres) {
    if (RCC_Camera* chase = chaseCamera(scene_.MainCamera)) chase->TPSHeight = metres;
}

void PlayerTruck::showBoosterButton(bool shown) {
    setActive(BoosterBtn, shown);
}
