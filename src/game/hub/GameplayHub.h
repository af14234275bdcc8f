#pragma once
// What trucks, cameras, garage previews and the ad manager ask of the gameplay scene's controller,
// without knowing it: canvas_handler implements this, so vehicle, cameras and ads need not depend on
// flow. Add a call here only for something one of them needs today.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
class UiText;
}  // namespace engine

class GameplayHub : public engine::Component {
public:
    // The controller once it has woken; null outside the gameplay scene.
    static GameplayHub* current() { return current_.get(); }
    // The same, or one in the scene that has not woken yet (objects of one load wake in any order).
    static GameplayHub* find();

    virtual engine::GameObject* player() const = 0;  // the current truck, or null
    virtual void payCoins(int amount) = 0;
    virtual void coinPickedUp(const engine::Vec3& where) = 0;  // the chime and the burst
    virtual void playClick() = 0;                              // the button click
    virtual bool extraFuelRunning() const = 0;  // a rewarded video's extra fuel doubles coin pay
    virtual void truckFellIntoWater() = 0;
    virtual void showBoosterButton(bool shown) = 0;
    virtual void showRobotButton(bool shown) = 0;
    virtual void setChaseHeight(float metres) = 0;  // of the driving camera above the truck
    virtual engine::UiText* wingNumberLabel() const = 0;
    virtual engine::UiText* wingNameLabel() const = 0;
    virtual const std::vector<std::string>& wingNames() const = 0;
    // The main menu is up: no play has begun since the scene started.
    virtual bool inMainMenu() const = 0;
    // The card the ad manager shows while an interstitial comes up.
    virtual engine::GameObject* advertLoadingPanel() const = 0;

    // The robot on foot. Aimed: aiming or spraying, when it turns with its stick and faces the camera.
    virtual bool robotAimed() const = 0;
    // What the swap between driving and the robot shows and hides.
    struct RobotSwap {
        engine::GameObject* robot = nullptr;
        engine::GameObject* drivingCamera = nullptr;
        engine::GameObject* robotCamera = nullptr;
        engine::GameObject* drivingControls = nullptr;
        engine::GameObject* robotControls = nullptr;
        engine::GameObject* drivingSide = nullptr;
        engine::GameObject* robotSide = nullptr;
    };
    virtual RobotSwap robotSwap() const = 0;
    // The current truck's body frozen in place, or free again.
    virtual void stopTruck() = 0;
    virtual void startTruck() = 0;

protected:
    void becomeCurrent() { current_ = this; }

private:
    static inline engine::Ref<GameplayHub> current_;  // none once the controller has left the scene
};
