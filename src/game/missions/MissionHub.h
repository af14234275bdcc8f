#pragma once
// What the missions need of the gameplay scene's controller, without knowing it: the mission fields
// the scene binds (named in the controller's table, so they live here as a base of it), the shared
// mission state, and a few of the controller's services. canvas_handler implements this, so that
// missions need not depend on flow.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class UiText;
class UiImage;
class AnimatedLabel;
}  // namespace engine

class MissionHub {
public:
    // The controller once it has woken; null outside the gameplay scene.
    static MissionHub* current() { return current_; }

    // Scene fields: one template and one offer text per mission index, and the mission screens.
    std::vector<engine::Ref<engine::GameObject>> mission_Templates;
    std::vector<std::string> Mission_description_string;
    engine::Ref<engine::GameObject> mission_Assign_panel;
    engine::Ref<engine::AnimatedLabel> Mission_des_text;
    engine::Ref<engine::GameObject> MissionEndWindow;
    engine::Ref<engine::UiText> MissionEndStatus;
    engine::Ref<engine::UiText> DriveTimeText;
    engine::Ref<engine::UiText> RewardText;
    engine::Ref<engine::UiText> CoinsMC;
    engine::Ref<engine::GameObject> InstructionText;  // child 0: the animated label; child 1: its badge
    engine::Ref<engine::GameObject> GarageBtn;
    engine::Ref<engine::GameObject> fireBar;
    engine::Ref<engine::UiImage> fire_bar_image;
    engine::Ref<engine::GameObject> DistCounter;
    engine::Ref<engine::UiText> DistcounterText;
    engine::Ref<engine::GameObject> DisplayImage;

    // The mission under way.
    static inline int fire_value = 0;  // fires put out in the running mission
    int CurrentMissionNo = 0;          // index of the mission last offered
    int RandomNumber = 0;              // the chooser's last draw
    engine::Ref<engine::GameObject> CurrentMission;
    bool mission_continue = false;  // a mission runs and has not reported its end
    int CounterForMission = 0;      // whole seconds on the mission clock
    float minutes = 0;
    float seconds = 0;
    std::string niceTime;
    bool fire_bool = false;  // the fire mission has not signalled completion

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
    void becomeMissionHub() { current_ = this; }
    void leaveMissionHub() {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline MissionHub* current_ = nullptr;
};
