#pragma once
// An on/off switch that reads apart without its colour: its knob stands at the right while the
// switch's label says "ON", at the left for "OFF", and is hidden for any other word (a switch between
// two named choices). Follows the label, whoever writes it.
//
// Scene fields: Label (the switch's caption), Knob (a small object at the switch's edge).
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class UiText;
}

class SwitchLook : public engine::Component {
public:
    static constexpr float kInset = 8;  // reference pixels from the switch's edge

    engine::Ref<engine::UiText> Label;
    engine::Ref<engine::GameObject> Knob;

    static void describe(engine::TypeInfo<SwitchLook>& t) {
        t.field("Label", &SwitchLook::Label).field("Knob", &SwitchLook::Knob);
    }

    void update() override;
};
