#include "game/vehicle/FlightInput.h"

#include <algorithm>
#include <cmath>

#include "game/vehicle/BoostState.h"
#include "game/vehicle/FlightModel.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

using namespace engine;

void FlightInput::describe(TypeInfo<FlightInput>& t) {
    t.field("maxRollAngle", &FlightInput::maxRollAngle)
        .field("maxPitchAngle", &FlightInput::maxPitchAngle)
        .field("invertPitch", &FlightInput::invertPitch)
        .field("Throttle", &FlightInput::Throttle)
        .field("Yaw", &FlightInput::Yaw)
        .field("aeroplane", &FlightInput::aeroplane)
        .field("Cs", &FlightInput::Cs)
        .field("BrakeFloat", &FlightInput::BrakeFloat)
        .field("Roll", &FlightInput::Roll)
        .field("Pitch", &FlightInput::Pitch)
        .field("AirBrakes", &FlightInput::AirBrakes);
}

void FlightInput::awake() {
    aeroplane = gameObject().getComponent<FlightModel>();
    if (!Cs) Cs = gameObject().getComponent<BoostState>();
}

void FlightInput::fixedUpdate() {
    FlightModel* model = aeroplane.get();
    if (!model) return;
    Roll = Input::getAxis("Horizontal");
    Pitch = invertPitch ? Input::getAxis("Vertical") : -Input::getAxis("Vertical");
    BrakeFloat = Input::getAxis("Fire1");
    AirBrakes = BrakeFloat == 1.0f;
    Yaw = Input::getAxis("Horizontal");
    // Any stick deflection, up or down, opens the throttle; the air brakes close it, or a throttle
    // left open by the last climb would keep a braking truck too fast to land.
    Throttle = AirBrakes ? -1.0f : std::abs(Pitch);

    if (Throttle > 0) {
        // Eases down to 0.001 and stops there: one full-stick step from 0.01 would otherwise go below
        // zero and push the truck forward for a step.
        model->dragIncreaseFactor =
            std::max(0.001f, model->dragIncreaseFactor - Throttle * Time::deltaTime());
    } else {
        BoostState* boost = Cs.get();
        model->dragIncreaseFactor = boost && boost->UseExtrnalBoost ? 0.0001f : 0.01f;
    }

    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    Roll = std::clamp(Roll * maxRollAngle * kDegToRad - model->rollAngle(), -1.0f, 1.0f);
    Pitch = std::clamp(Pitch * maxPitchAngle * kDegToRad - model->pitchAngle(), -1.0f, 1.0f);
    model->move(Roll, Pitch, Yaw, Throttle, AirBrakes);
}
