#pragma once
// Switches its object off a while after it was switched on: one-shot effects such as the brake puff
// come back hidden, ready for the next press.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class AutoDeactivate : public engine::Component {
public:
    static void describe(engine::TypeInfo<AutoDeactivate>& t);
    float seconds = 1;  // how long the object stays on, game seconds
    void onEnable() override;
    void Deactivate();
};
