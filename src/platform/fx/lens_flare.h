#pragma once
// A glow drawn over a light: a camera-facing additive quad whose size grows with its brightness; at
// brightness 0 (or disabled) it is not drawn.
//
// Scene fields: brightness (0 = off), color, size (metres at brightness 1).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class LensFlare : public Component {
public:
    static void describe(TypeInfo<LensFlare>& t);

    float brightness = 1;
    Color color;
    float size = 0.5f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
