#pragma once
// What the aeroplane's sound and animators read from the flight model. The game's FlightModel
// implements it; the platform components find it on their own object or above.
namespace engine {

class GameObject;

class FlightState {
public:
    virtual ~FlightState() = default;
    virtual float throttle() const = 0;        // 0..1
    virtual float enginePower() const = 0;     // the force the engine gives now
    virtual float maxEnginePower() const = 0;  // at full throttle
    virtual float forwardSpeed() const = 0;    // metres per second along the nose, never below 0
    virtual float rollInput() const = 0;       // -1..1, as the model last used them
    virtual float pitchInput() const = 0;
    virtual float yawInput() const = 0;
    virtual bool airBrakes() const = 0;
};

// The first component on the object or its parents that implements FlightState.
FlightState* findFlightState(const GameObject& from);

}  // namespace engine
