#pragma once
// Scene decoration: tints a gauge image by how full it is, from `low` at `lowAt` and below to `high`
// at `highAt` and above (the fuel gauge turns red as it empties).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

class FillTint : public engine::Component {
public:
    static void describe(engine::TypeInfo<FillTint>& t);
    engine::Color low{1, 0, 0, 1};
    engine::Color high{0, 1, 0, 1};
    float lowAt = 0.15f;  // fill amounts, 0..1
    float highAt = 0.5f;
    void lateUpdate() override;
};
