/*
 * Recolours the gauge from its current fill amount in each late update.
 */
#include "game/world/FillTint.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

using namespace engine;

void FillTint::describe(TypeInfo<FillTint>& t) {
    t.field("low", &FillTint::low)
        .field("high", &FillTint::high)
        .field("lowAt", &FillTint::lowAt)
        .field("highAt", &FillTint::highAt);
}

void FillTint::lateUpdate() {
    // With the default limits a fill of 0.325 lies halfway, giving equal parts of red and green.
    if (auto* gauge = gameObject().getComponent<UiImage>())
        gauge->color = lerp(low, high, inverseLerp(lowAt, highAt, gauge->fillAmount()));
}
