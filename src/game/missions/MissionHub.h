#pragma once
// What the missions need of the gameplay scene's controller, without knowing it: the mission flow
// (with the mission fields and state) and a few of the scene's services. canvas_handler implements
// this, so that missions need not depend on flow.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class MissionFlow;
struct MissionState;

class MissionHub {
public:
    // The controller once it has woken; null outside the gameplay scene.
    static MissionHub* current() { return holder_ ? current_ : nullptr; }

    // The mission flow, which holds the mission fields the scene binds and the running mission's state.
    virtual MissionFlow& missions() = 0;
    virtual MissionState& mission() = 0;  // the part of it the mission objects use

    // The controller as a component: delayed calls and routines of the flow run on it.
    virtual engine::Component& missionController() = 0;
    virtual engine::GameObject* missionTruck() const = 0;
    virtual engine::GameObject* robotOnFoot() const = 0;  // none while the driver is in the truck
    virtual engine::GameObject* drivingCamera() const = 0;
    // The pause, quit, garage or fuel-end panel is shown: an offer waits.
    virtual bool offerBlocked() const = 0;
    enum class Sound { Click, Offer, Message };
    virtual void playSound(Sound sound) = 0;
    virtual void payReward(int coins) = 0;
    virtual std::string cashShown() const = 0;  // the driving display's coin label
    virtual void showMissionMap(bool shown) = 0;
    virtual void suspendFuel(bool suspended) = 0;
    virtual void showDrivingDisplay(bool shown) = 0;
    // The driver, if out on foot as the robot, gets back into the truck.
    virtual void robotBackIntoTruck() = 0;
    // The end report; only the first of a running mission counts.
    virtual void MissionEnd(bool Complete, float WaitForSecond, const std::string& Title) = 0;
    virtual void ShowMessage(const std::string& Message) = 0;
    // The rescue zones: the passenger walks to the truck, or away from it.
    virtual void PickThings() = 0;
    virtual void GoAway() = 0;

protected:
    ~MissionHub() = default;
    // holder: the component that implements this, whose life the registration follows.
    void becomeMissionHub(engine::Component& holder) {
        current_ = this;
        holder_ = &holder;
    }

private:
    static inline MissionHub* current_ = nullptr;
    static inline engine::Ref<engine::Component> holder_;  // none once the controller has left the scene
};
