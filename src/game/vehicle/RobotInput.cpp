/*
 * Turns the stick into a world-space direction for the RobotCharacter each physics step, and does
 * nothing if start found no such component.
 */
#include "game/vehicle/RobotInput.h"

#include "game/vehicle/RobotCharacter.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

using namespace engine;

void RobotInput::describe(TypeInfo<RobotInput>& t) {
    t.field("cam", &RobotInput::cam);
}

void RobotInput::start() {
    character_ = gameObject().getComponent<RobotCharacter>();
}

void RobotInput::fixedUpdate() {
    if (!character_) return;
    const float h = Input::getAxis(axes::kHorizontalForMan);
    const float v = Input::getAxis(axes::kVerticalForMan);
    Vec3 move;
    if (GameObject* c = cam.get()) {
        const Transform& view = c->transform();
        // Dropping y removes the camera's pitch, and normalizing restores the length: a view
        // tilted down 60 degrees would otherwise walk at half strength.
        const Vec3 forward = normalized(view.forward() * Vec3(1, 0, 1));
        move = v * forward + h * view.right();
    } else {
        move = v * kForward + h * kRight;
    }
    character_->move(move, false, false);
}
