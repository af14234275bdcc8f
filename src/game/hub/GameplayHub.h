#pragma once
// What trucks, cameras and garage previews ask of the gameplay scene's controller, without knowing
// it: canvas_handler implements this, so vehicle and cameras need not depend on flow. Add a call
// here only for something a truck or camera needs today.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace engine {
class UiText;
}

class GameplayHub : public engine::Component {
public:
    // The controller once it has woken; null outside the gameplay scene.
    static GameplayHub* current() { return current_; }
    // The same, or one in the scene that has not woken yet (objects of one load wake in any order).
    static GameplayHub* find();

    virtual engine::GameObject* player() const = 0;  // the current truck, or null
    virtual void payCoins(int amount) = 0;
    virtual bool extraFuelRunning() const = 0;  // a rewarded video's extra fuel doubles coin pay
    virtual void truckFellIntoWater() = 0;
    virtual void showBoosterButton(bool shown) = 0;
    virtual void showRobotButton(bool shown) = 0;
    virtual void setChaseHeight(float metres) = 0;  // of the driving camera above the truck
    virtual engine::UiText* wingNumberLabel() const = 0;
    virtual engine::UiText* wingNameLabel() const = 0;
    virtual const std::vector<std::string>& wingNames() const = 0;

protected:
    void becomeCurrent() { current_ = this; }
    void leave() {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline GameplayHub* current_ = nullptr;
};
