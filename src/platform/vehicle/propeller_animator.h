#pragma once
// Spins a propeller about its forward axis with the engine: from idle at no throttle to full speed at
// full throttle.
//
// Scene fields:
//   propeller   the object that spins
//   idleRpm, maxRpm   revolutions per minute
//   spinUp      how fast the speed follows the throttle, per second
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

class FlightState;

class PropellerAnimator : public Component {
public:
    static void describe(TypeInfo<PropellerAnimator>& t);

    Ref<GameObject> propeller;
    float idleRpm = 300;
    float maxRpm = 2000;
    float spinUp = 2;

    float rpm() const { return rpm_; }

    void start() override;
    void update() override;

private:
    FlightState* flight_ = nullptr;
    float rpm_ = 0;
};

}  // namespace engine
