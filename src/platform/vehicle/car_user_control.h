#pragma once
// Feeds the car controller on the same object from the virtual axes each physics step: "Horizontal"
// steers, "Vertical" accelerates (up) or brakes and reverses (down), "Fire1" pulls the hand brake.
// With canDrive cleared (the driver is out) the controller gets no input and the truck rolls to rest.
//   "steerSensitivity"  multiplies "Horizontal" before it reaches the wheels (clamped to full lock)
//   "autoAccelerate"    full throttle whenever "Vertical" is at rest; braking still overrides it
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {

class CarController;
class Rigidbody;

class CarUserControl : public Component {
public:
    static void describe(TypeInfo<CarUserControl>& t);

    bool canDrive = true;
    float steerSensitivity = 1;
    bool autoAccelerate = false;
    // The last inputs read; they keep their values while canDrive is cleared.
    float h = 0;
    float v = 0;
    float handbrake = 0;

    void start() override;
    void fixedUpdate() override;

private:
    CarController* car_ = nullptr;
    Rigidbody* body_ = nullptr;
};

}  // namespace engine
