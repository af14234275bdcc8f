/*
 * Turns its object a little each frame, in proportion to the frame's length.
 */
#include "game/world/Spin.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;

void Spin::describe(TypeInfo<Spin>& t) {
    t.field("degreesPerSecond", &Spin::degreesPerSecond);
}

void Spin::update() {
    Transform& tr = transform();
    // Multiplying on the left turns about the world's up axis even when the object is tilted.
    tr.setRotation(angleAxis(degreesPerSecond * Time::deltaTime(), kUp) * tr.rotation());
}
