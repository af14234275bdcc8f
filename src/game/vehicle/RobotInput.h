#pragma once
// Reads the robot's own stick ("HorizontalForMan", "VerticalForMan") each physics step and walks the
// RobotCharacter on the same object: relative to the camera's facing when a camera is given,
// otherwise along the world's axes.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class RobotCharacter;

class RobotInput : public engine::Component {
public:
    static void describe(engine::TypeInfo<RobotInput>& t);

    engine::Ref<engine::GameObject> cam;  // the view the stick is relative to

    void start() override;
    void fixedUpdate() override;

private:
    RobotCharacter* character_ = nullptr;
};
