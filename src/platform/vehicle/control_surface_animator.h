#pragma once
// Moves the flying truck's flaps with the flight model's inputs: ailerons with roll, elevators with
// pitch, rudders with yaw, each turned about its own axis from the pose it had at start.
//
// Scene fields:
//   surfaces    list of { surface (object), type (0 aileron, 1 elevator, 2 rudder), amount (degrees at
//               full input; a negative amount mirrors the surface, as for the left aileron) }
//   smoothing   how fast a surface follows its input, per second
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

class FlightState;

struct ControlSurface {
    enum Type { Aileron = 0, Elevator = 1, Rudder = 2 };
    Ref<GameObject> surface;
    int type = Aileron;
    float amount = 20;
    static void describe(TypeInfo<ControlSurface>& t);
};

class ControlSurfaceAnimator : public Component {
public:
    static void describe(TypeInfo<ControlSurfaceAnimator>& t);

    std::vector<ControlSurface> surfaces;
    float smoothing = 5;

    void start() override;
    void update() override;

private:
    FlightState* flight_ = nullptr;
    std::vector<Quat> rest_;
    std::vector<float> angle_;
};

}  // namespace engine
