#pragma once
// What tells the player the truck answered: speed and height on the driving display, the hint that
// the wings need speed to lift, and a coin's chime and golden burst where it was picked up.
#include "platform/core/math.h"

class canvas_handler;

class Feedback {
public:
    explicit Feedback(canvas_handler& hub) : hub_(hub) {}

    // Each frame with the driving display shown.
    void update();
    void coinPickedUp(const engine::Vec3& where);

private:
    canvas_handler& hub_;
};
