#pragma once
// The rescue mission on its mission object: a passenger waits in the pick-up zone, walks to the truck
// once it stops there, rides to the drop-off zone and walks from the truck to the destination, which
// wins the mission. While the passenger walks, the truck is held still and the camera follows the
// passenger; otherwise the distance counter shows how far the truck is from the next point.
//
// Scene fields:
//   MissionNo    which of the truck's seated figures (PassangerSitting) shows this passenger
//   Passenger    the walking figure; its animator has the bools "Walk", "Sit" and "Dead"
//   DisplayCam   a view of the scene shown for the first 5 s
//   PickPoint, DropPoint  the pick-up and drop-off zones
//   DropMessage  the instruction shown once the passenger has boarded
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class Animator;
class UiText;
}  // namespace engine
class ActivateTrigger;

class MissionHandler : public engine::Component {
public:
    static constexpr float kWalkStep = 0.025f;    // metres a frame
    static constexpr float kArrivalDistance = 1;  // metres from the walk's target
    static constexpr float kDisplaySeconds = 5;

    static void describe(engine::TypeInfo<MissionHandler>& t);

    int MissionNo = 0;
    engine::Ref<engine::GameObject> Passenger;
    engine::Ref<engine::GameObject> DisplayCam;
    engine::Ref<ActivateTrigger> PickPoint;
    engine::Ref<ActivateTrigger> DropPoint;
    std::string DropMessage = "Take the passenger to the blue ring";

    engine::Ref<engine::Animator> _animator;
    bool CalculateDistance = false;
    bool IsthisPickPoint = false;
    float Dist = 0;
    float distTarget = 0;
    std::vector<float> DistPoint = std::vector<float>(4, 0.0f);
    std::vector<engine::Vec3> PlayerDistPoint = std::vector<engine::Vec3>(4, engine::Vec3(0));
    engine::Vec3 CurrentPickPoint{0};
    engine::Vec3 CurrentDropPoint{0};
    engine::Vec3 DistanceTarget{0};
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> CamPivot;
    engine::Ref<engine::UiText> DistcounterText;

    void start() override;
    void update() override;

    void GoToCar();
    void GoToTarget();
    void Player4Points();
    void ClosePointToPick();
    void ClosePointToDrop();
    void DistanceCalculatorFromCar();
    void DisplayCamOn();
    void DisplayCamOff();
    void PassengerIsdead();
    // The mission has ended, won or lost: no passenger rides on into the next one.
    void leaveTruck();

private:
    void walk();
    void arrive();
    void followWithCamera(engine::GameObject* target, bool orbit);
    void holdTruck(bool held);
    void setAnimatorBool(const char* name, bool on);
    engine::GameObject* seatedFigure() const;
    void nearestOf(int count, engine::Vec3& into);
};
