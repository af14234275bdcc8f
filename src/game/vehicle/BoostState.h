#pragma once
// Whether the booster pushes the truck, apart from the switch that sets it, so that the flight input
// can read it without knowing the switch.
#include "platform/core/component.h"

class BoostState : public engine::Component {
public:
    bool UseExtrnalBoost = false;  // the booster pushes: almost no drag with the stick let go
};
