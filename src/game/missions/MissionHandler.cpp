/*
 * Runs a passenger's two walks and the truck's drives between them, with CalculateDistance as the
 * switch: false measures the truck's distance, true moves the passenger. start places the
 * passenger and sets the first point to drive to. GoToCar walks the passenger from the pick-up
 * zone to the truck, and GoToTarget from the truck to the destination; MissionFlow's PickThings
 * and GoAway forward to them. Both walks end in arrive, which reads IsthisPickPoint to tell
 * boarding from the final arrival. The truck is held by the two walk starters and released in
 * arrive.
 */
#include "game/missions/MissionHandler.h"

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/RCC_Camera.h"
#include "game/missions/ActivateTrigger.h"
#include "game/missions/MissionHub.h"
#include "game/missions/MissionState.h"
#include "game/missions/mission_rules.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"

using namespace engine;

void MissionHandler::describe(TypeInfo<MissionHandler>& t) {
    t.field("MissionNo", &MissionHandler::MissionNo)
        .field("Passenger", &MissionHandler::Passenger)
        .field("DisplayCam", &MissionHandler::DisplayCam)
        .field("PickPoint", &MissionHandler::PickPoint)
        .field("DropPoint", &MissionHandler::DropPoint)
        .field("DropMessage", &MissionHandler::DropMessage)
        .field("_animator", &MissionHandler::_animator)
        .field("CalculateDistance", &MissionHandler::CalculateDistance)
        .field("IsthisPickPoint", &MissionHandler::IsthisPickPoint)
        .field("Dist", &MissionHandler::Dist)
        .field("distTarget", &MissionHandler::distTarget)
        .field("DistPoint", &MissionHandler::DistPoint)
        .field("PlayerDistPoint", &MissionHandler::PlayerDistPoint)
        .field("CurrentPickPoint", &MissionHandler::CurrentPickPoint)
        .field("CurrentDropPoint", &MissionHandler::CurrentDropPoint)
        .field("DistanceTarget", &MissionHandler::DistanceTarget)
        .field("MainCamera", &MissionHandler::MainCamera)
        .field("Player", &MissionHandler::Player)
        .field("CamPivot", &MissionHandler::CamPivot)
        .field("DistcounterText", &MissionHandler::DistcounterText)
        .op("GoToCar", &MissionHandler::GoToCar)
        .op("GoToTarget", &MissionHandler::GoToTarget)
        .op("DisplayCamOn", &MissionHandler::DisplayCamOn)
        .op("DisplayCamOff", &MissionHandler::DisplayCamOff)
        .op("PassengerIsdead", &MissionHandler::PassengerIsdead);
}

namespace {

void setActive(GameObject* object, bool on) {
    if (object) object->setActive(on);
}

Vec3 positionOf(const Ref<GameObject>& object) {
    return object ? object->transform().position() : Vec3(0);
}

GameObject* zoneObject(const Ref<ActivateTrigger>& zone) {
    return zone ? &zone->gameObject() : nullptr;
}

}  // namespace

void MissionHandler::start() {
    MissionHub* ch = MissionHub::current();
    ActivateTrigger* pick = PickPoint.get();
    if (GameObject* p = Passenger.get(); p && pick) p->transform().setPosition(positionOf(pick->PickPos));
    if (ch) {
        MainCamera = ch->drivingCamera();
        setActive(ch->mission().DistCounter.get(), true);
        Player = ch->missionTruck();
    }
    if (pick) CurrentDropPoint = positionOf(pick->DropPos);
    if (GameObject* cam = MainCamera.get(); cam && cam->childCount() > 0) CamPivot = cam->child(0);
    if (ch) DistcounterText = ch->mission().DistcounterText;
    if (GameObject* p = Passenger.get()) _animator = p->getComponentInChildren<Animator>(true);
    DisplayCamOn();
    if (pick) DistanceTarget = positionOf(pick->DropPos);
    invoke("DisplayCamOff", kDisplaySeconds);
    // Hidden until the passenger has boarded; arrive shows it again.
    setActive(zoneObject(DropPoint), false);
}

// CalculateDistance is true while the passenger walks, so the truck's distance is worked out when
// it is false.
void MissionHandler::update() {
    if (!CalculateDistance)
        DistanceCalculatorFromCar();
    else
        walk();
}

void MissionHandler::DistanceCalculatorFromCar() {
    GameObject* truck = Player.get();
    if (!truck) return;
    distTarget = glm::length(truck->transform().position() - DistanceTarget);
    if (UiText* label = DistcounterText.get()) label->setText(missions::distanceText(distTarget));
}

// The step is per frame; a paused game (no time passing) holds the passenger where it is.
void MissionHandler::walk() {
    GameObject* p = Passenger.get();
    if (!p || Time::deltaTime() <= 0) return;
    Transform& t = p->transform();
    // Measured before the step, so arrival is judged from where the passenger stood when the frame
    // began. At 60 frames a second the step of 0.025 m makes 1.5 m/s, and a 10 m walk ends after
    // about 9 m, or 6 s.
    Dist = glm::length(t.position() - CurrentDropPoint);
    t.setPosition(missions::walkStep(t.position(), CurrentDropPoint, kWalkStep));
    if (Dist < kArrivalDistance) arrive();
}

// Called from walk alone, which has already checked the passenger, hence no null test here. The
// camera and truck are given back before the branch, so both walks end the same way.
void MissionHandler::arrive() {
    followWithCamera(Player.get(), true);
    GameObject* p = Passenger.get();
    p->transform().lookAt(CurrentDropPoint);
    setAnimatorBool("Walk", false);
    CalculateDistance = false;
    p->setActive(false);
    holdTruck(false);
    MissionHub* ch = MissionHub::current();
    if (IsthisPickPoint) {
        setActive(seatedFigure(), true);
        setAnimatorBool("Sit", true);
        if (ActivateTrigger* drop = DropPoint.get()) DistanceTarget = positionOf(drop->PickPos);
        if (ch) ch->ShowMessage(DropMessage);
        setActive(zoneObject(DropPoint), true);
        // Cleared so that the next arrival, after GoToTarget, takes the other branch and ends the
        // mission.
        IsthisPickPoint = false;
    } else if (ch) {
        ch->MissionEnd(true, 1, "Mission Complete");
    }
}

// The two points swap roles with the walk: here CurrentPickPoint is the zone's PickPos, where the
// walk begins, and CurrentDropPoint is the point by the truck nearest the passenger, where it
// ends.
void MissionHandler::GoToCar() {
    holdTruck(true);
    followWithCamera(Passenger.get(), false);
    setAnimatorBool("Walk", true);
    if (ActivateTrigger* pick = PickPoint.get()) CurrentPickPoint = positionOf(pick->PickPos);
    Player4Points();
    ClosePointToPick();
    if (GameObject* p = Passenger.get()) {
        p->transform().setPosition(CurrentPickPoint);
        p->transform().lookAt(CurrentDropPoint);
    }
    CalculateDistance = true;
    IsthisPickPoint = true;
    setActive(zoneObject(PickPoint), false);
}

// Here CurrentPickPoint is a door of the truck and CurrentDropPoint the zone's destination. The
// passenger is shown again because arrive hid it on boarding.
void MissionHandler::GoToTarget() {
    setActive(seatedFigure(), false);
    holdTruck(true);
    followWithCamera(Passenger.get(), false);
    setActive(Passenger.get(), true);
    setAnimatorBool("Sit", false);
    setAnimatorBool("Walk", true);
    Player4Points();
    ClosePointToDrop();
    if (ActivateTrigger* drop = DropPoint.get()) CurrentDropPoint = positionOf(drop->DropPos);
    if (GameObject* p = Passenger.get()) {
        p->transform().setPosition(CurrentPickPoint);
        p->transform().lookAt(CurrentDropPoint);
    }
    CalculateDistance = true;
    setActive(zoneObject(DropPoint), false);
}

// Refills the entries from the truck's present position, which also restores entry 0 after
// nearestOf has overwritten it, so it has to run before each choice of a nearest point.
void MissionHandler::Player4Points() {
    auto points = missions::playerPoints(positionOf(Player));
    PlayerDistPoint.assign(points.begin(), points.end());
}

// The nearest point is moved into entry 0 and copied to `into`. With distances 5, 3, 4 and 6 the
// second wins: entry 0 then holds 3 and that point, and the old first entry is lost. `count` must
// not exceed the size of either vector.
void MissionHandler::nearestOf(int count, Vec3& into) {
    Vec3 from = positionOf(Passenger);
    for (int i = 0; i < count; ++i) DistPoint[i] = glm::length(PlayerDistPoint[i] - from);
    int best = missions::nearestPoint(from, PlayerDistPoint, count);
    DistPoint[0] = DistPoint[best];
    PlayerDistPoint[0] = PlayerDistPoint[best];
    into = PlayerDistPoint[0];
}

void MissionHandler::ClosePointToPick() {
    nearestOf(4, CurrentDropPoint);
}

// Only the two doors at the sides: the passenger never gets out in front of or behind the truck.
void MissionHandler::ClosePointToDrop() {
    nearestOf(2, CurrentPickPoint);
}

void MissionHandler::DisplayCamOn() {
    setActive(DisplayCam.get(), true);
    if (MissionHub* ch = MissionHub::current()) setActive(ch->mission().DisplayImage.get(), true);
}

void MissionHandler::DisplayCamOff() {
    setActive(DisplayCam.get(), false);
    if (MissionHub* ch = MissionHub::current()) setActive(ch->mission().DisplayImage.get(), false);
}

void MissionHandler::PassengerIsdead() {
    setAnimatorBool("Walk", false);
    setAnimatorBool("Dead", true);
}

void MissionHandler::leaveTruck() {
    setActive(seatedFigure(), false);
}

// `orbit` is true when the camera returns to the truck: the chase camera is switched on, the pivot
// is centred and its CamRotateAround runs. For the passenger only the target changes and
// CamRotateAround stops; the chase camera's enabled state is left alone.
void MissionHandler::followWithCamera(GameObject* target, bool orbit) {
    if (GameObject* cam = MainCamera.get())
        if (auto* chase = cam->getComponent<RCC_Camera>()) {
            chase->SetPlayerCar(target);
            if (orbit) chase->setEnabled(true);
        }
    GameObject* pivot = CamPivot.get();
    if (!pivot) return;
    if (orbit) pivot->transform().setLocalPosition(Vec3(0));
    if (auto* around = pivot->getComponent<CamRotateAround>()) around->setEnabled(orbit);
}

// A kinematic body ignores forces, so the truck cannot be driven or pushed off while the passenger
// walks to or from it.
void MissionHandler::holdTruck(bool held) {
    if (GameObject* truck = Player.get())
        if (auto* body = truck->getComponent<Rigidbody>()) body->setIsKinematic(held);
}

void MissionHandler::setAnimatorBool(const char* name, bool on) {
    if (Animator* a = _animator.get()) a->setBool(name, on);
}

// Null without a truck, a ControlsSwitcher or a figure at MissionNo; setActive accepts null, so
// such a mission runs on without a seated passenger.
GameObject* MissionHandler::seatedFigure() const {
    GameObject* truck = Player.get();
    auto* cs = truck ? truck->getComponent<ControlsSwitcher>() : nullptr;
    if (!cs || MissionNo < 0 || MissionNo >= static_cast<int>(cs->PassangerSitting.size())) return nullptr;
    return cs->PassangerSitting[MissionNo].get();
}
