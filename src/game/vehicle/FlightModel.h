#pragma once
// The truck's arcade flight model: lift that grows with the square of forward speed and fades out
// towards the zero-lift speed, velocity bent towards the nose, torque that scales with forward speed,
// and self-levelling when the player lets go of roll or pitch. FlightInput calls move() once per
// physics step; the mode switcher enables it only in aeroplane mode.
#include <algorithm>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/flight_state.h"

class FlightModel : public engine::Component, public engine::FlightState {
public:
    static void describe(engine::TypeInfo<FlightModel>& t);

    // Scene values.
    float maxPower = 40;                // newtons at full throttle; the booster moves it between 25.1 and 50
    float lift = 0.002f;                // lift per (metre per second) squared of forward speed
    float zeroLiftSpeed = 300;          // m/s of forward speed at which lift has faded to nothing
    float rollEffect = 1;               // roll torque per unit roll input
    float pitchEffect = 1;              // pitch torque per unit pitch input
    float yawEffect = 0.2f;             // yaw torque per unit yaw input
    float bankedTurnEffect = 0.5f;      // yaw torque per unit of bank
    float aerodynamicEffect = 0.02f;    // how fast velocity and attitude align with the nose, per second
    float autoTurnPitch = 0.5f;         // nose-up added while banking without pitch input
    float autoRollLevel = 0.2f;         // self-levelling of roll without roll input
    float autoPitchLevel = 0.2f;        // self-levelling of pitch without pitch input
    float airBrakesEffect = 3;          // drag multiplier while the air brakes are on
    float throttleChangeSpeed = 0.3f;   // throttle change per second per unit throttle input
    float dragIncreaseFactor = 0.001f;  // extra drag per m/s of speed; FlightInput rewrites it each step

    void awake() override;
    void start() override;
    // A wall hit in flight turns the truck away from the wall, slower; without it the engine presses
    // the nose into the wall and the truck climbs it.
    void onCollisionEnter(const engine::Collision& collision) override;
    // One physics step of flight with the player's inputs; each clamped to -1..1.
    void move(float roll, float pitch, float yaw, float throttle, bool airBrakes);

    float throttle() const override { return throttle_; }
    void setThrottle(float t) { throttle_ = std::clamp(t, 0.0f, 1.0f); }
    float enginePower() const override { return enginePower_; }
    float maxEnginePower() const override { return maxPower; }
    // The truck's own engine power, from the scene, before any booster step.
    float ownPower() const { return ownPower_; }
    float forwardSpeed() const override { return forwardSpeed_; }
    float rollInput() const override { return rollInput_; }
    float pitchInput() const override { return pitchInput_; }
    float yawInput() const override { return yawInput_; }
    bool airBrakes() const override { return airBrakes_; }
    float rollAngle() const { return rollAngle_; }
    float pitchAngle() const { return pitchAngle_; }
    float throttleInput() const { return throttleInput_; }
    float aeroFactor() const { return aeroFactor_; }
    engine::Rigidbody* body() const { return body_.get(); }

private:
    void computeAngles();
    void autoLevel();
    void updateDrag();
    void alignWithNose();
    void applyForces();
    void bounceOffWall();

    std::optional<engine::Vec3> bounce_;  // velocity off the wall hit in the last step
    float throttle_ = 0;
    float enginePower_ = 0;
    float forwardSpeed_ = 0;
    float rollAngle_ = 0;
    float pitchAngle_ = 0;
    float rollInput_ = 0;
    float pitchInput_ = 0;
    float yawInput_ = 0;
    float throttleInput_ = 0;
    bool airBrakes_ = false;
    float aeroFactor_ = 0;
    float bankedTurnAmount_ = 0;
    float ownPower_ = 0;
    float baseDrag_ = 0;
    float baseAngularDrag_ = 0;
    engine::Ref<engine::Rigidbody> body_;
};
