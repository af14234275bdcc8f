#pragma once
// The hub of one truck: swaps between the wheeled car model and the flight model, opens and closes
// the wings, folds the wheels in flight, colours the booster exhaust, throws contact sparks, picks up
// coins and decides, from speed and ground contact, when a truck with its wings out takes off or lands.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/vehicle/BoostState.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/input/key.h"

namespace engine {
class Rigidbody;
class WheelCollider;
class Transform;
class ParticleSystem;
class Animation;
class CarAudio;
class CarUserControl;
class CarController;
class AeroplaneAudio;
class ControlSurfaceAnimator;
class PropellerAnimator;
}  // namespace engine
class FlightModel;
class FlightInput;

// One set exists per mode and is written to the body as a whole at each switch.
struct RigidbodySettings {
    float mass = 1;
    float drag = 0.1f;
    float angularDrag = 0.05f;
    static void describe(engine::TypeInfo<RigidbodySettings>& t);
};

// Shared by all wheels of the truck in one mode; there are no values for single wheels.
struct WheelSettings {
    float mass = 1;
    float suspensionDistance = 0.2f;
    float forceApplyDistance = 0;
    float spring = 0;
    float damper = 0;
    float targetPos = 0;
    static void describe(engine::TypeInfo<WheelSettings>& t);
};

// Byte channels from 0 to 255. The default alpha of 0 is fully transparent, so a visible colour
// has to set it.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
    static void describe(engine::TypeInfo<Color32>& t);
};

class ControlsSwitcher : public BoostState {
public:
    enum class Control { Car = 0, Aeroplane = 1 };
    // With the wings out, faster than this (m/s) the flight model takes over.
    static constexpr float kTakeOffSpeed = 10;
    static constexpr float kChaseHeight = 3.65f;      // m of the driving camera above the truck
    static constexpr float kBoostPowerStep = 0.5f;    // N of flight power a boosted frame adds
    static constexpr float kBoostPowerCeiling = 50;   // N of flight power the booster stops at
    static constexpr float kBoostPowerFall = 0.05f;   // N a frame without boost gives back
    static constexpr float kBoostPowerFloor = 25.1f;  // N below which nothing is given back

    static void describe(engine::TypeInfo<ControlsSwitcher>& t);

    std::string switchControlsKey = "F";  // desktop key that requests flight or driving; "" for none
    engine::Ref<engine::Rigidbody> _rgbd;
    engine::Ref<engine::GameObject> WingsColliders;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders =
        std::vector<engine::Ref<engine::WheelCollider>>(4);
    std::vector<engine::Ref<engine::GameObject>> wheelTransform =
        std::vector<engine::Ref<engine::GameObject>>(4);
    WheelSettings carWheelSetting;
    WheelSettings aeroplaneWheelSetting;
    RigidbodySettings carRigidbodySettings;
    RigidbodySettings aeroplaneRigidbodySettings;
    engine::Ref<engine::ParticleSystem> SmokeParticle;
    std::vector<engine::Ref<engine::ParticleSystem>> NosParticles;
    std::vector<engine::Ref<engine::GameObject>> PassangerSitting;
    engine::Ref<engine::GameObject> Shadow;
    engine::Ref<engine::GameObject> ShadowWings;
    engine::Ref<engine::GameObject> BrakeParticle;
    engine::Ref<engine::CarAudio> _carAudio;
    engine::Ref<engine::CarUserControl> _carUserControl;
    engine::Ref<engine::CarController> _carController;
    engine::Ref<engine::AeroplaneAudio> _apAudio;
    engine::Ref<FlightModel> _apController;
    engine::Ref<FlightInput> _ap2axis;
    engine::Ref<engine::ControlSurfaceAnimator> _apCSA;
    std::vector<engine::Ref<engine::PropellerAnimator>> _apPA =
        std::vector<engine::Ref<engine::PropellerAnimator>>(2);
    engine::Ref<engine::GameObject> contactSparkeObj;
    engine::Ref<engine::ParticleSystem> contactSparke;
    Color32 DefaultColor;
    Color32 NosColor;
    Control currentControl = Control::Car;
    engine::Ref<engine::GameObject> Boost;
    engine::Ref<engine::GameObject> BoostParticle;
    std::vector<engine::Ref<engine::GameObject>> Wings;
    engine::Ref<engine::Animation> anim;
    std::vector<engine::Ref<engine::GameObject>> Cams;
    int CarNo = 0;
    // Means that flight is wanted, not that the truck is airborne: it may be true while the truck
    // still drives below kTakeOffSpeed.
    bool IsFly = false;
    // Matters only with the wings out, where it allows a slow truck to return to its wheels.
    bool OnGround = false;
    bool AlreadySwitchedToCar = false;
    bool AlreadySwitchedToPlane = false;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void SwitchToAeroplaneController();
    void SwitchToCarController();
    void Fly();
    void ChangeWings();
    void ShadowWingsOn();
    void ShadowWingsOff();
    void WheelsRotations(bool Status);
    void CollisionParticles(const engine::Vec3& point);
    void SpeedBoosterUp();
    void SpeedBoosterDown();
    void NosEffect(bool active);

private:
    static constexpr float kWingsUnfoldSeconds = 1;  // s from wings out to the shadow set taking over
    std::optional<engine::Key> switchKey_;
    void applyWheelSettings(const WheelSettings& s);
    void applyBodySettings(const RigidbodySettings& s);
    void playWings(const char* clip);
    void armShadowWings();
};
