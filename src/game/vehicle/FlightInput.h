#pragma once
// Feeds the flight model from the same on-screen stick and brake button as the car. The stick sets
// the attitude the player wants rather than a turn rate, which is what touch players expect.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class FlightModel;
class BoostState;

class FlightInput : public engine::Component {
public:
    static void describe(engine::TypeInfo<FlightInput>& t);

    float maxRollAngle = 80;   // degrees of bank at full sideways stick
    float maxPitchAngle = 80;  // degrees of pitch at full stick
    bool invertPitch = false;  // stick up ("Vertical" 1) pushes the nose down instead of pulling it up
    float Throttle = 0;
    float Yaw = 0;
    engine::Ref<FlightModel> aeroplane;
    engine::Ref<BoostState> Cs;  // the truck's switch, for its booster
    float BrakeFloat = 0;
    float Roll = 0;
    float Pitch = 0;
    bool AirBrakes = false;

    void awake() override;
    void fixedUpdate() override;
};
