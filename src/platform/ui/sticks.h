#pragma once
// On-screen sticks: a joystick for moving and a touch pad for looking, both feeding named axes.
#include <string>

#include "platform/core/reflection.h"
#include "platform/ui/pointer_target.h"

namespace engine {

// A stick centred in its rectangle. While held, the pointer's offset from the centre over the range
// (clamped to the unit circle, y up) feeds the two axes; released, it reads zero. A knob object,
// when given, follows the pointer (its anchoredPosition is set).
// Scene fields: "horizontalAxis", "verticalAxis", "range" (reference pixels; 0 = half the smaller
// side of the rectangle), "knob".
class Joystick : public PointerTarget {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float range = 0;
    Ref<GameObject> knob;

    static void describe(TypeInfo<Joystick>& t);
    void pointerDown(const PointerEvent& e) override { pointerDrag(e); }
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override { pointerCancel(); }
    void pointerCancel() override;
    void feedAxes(AxisValues& out) override;

    Vec2 value() const { return value_; }

private:
    void moveKnob(const Vec2& referenceOffset);
    Vec2 value_{0};
};

// A region whose drags turn the view: the movement since the last frame, scaled like mouse
// movement (a tenth of an axis unit per pixel, times sensitivity), feeds the two axes, y up.
// Scene fields: "horizontalAxis", "verticalAxis", "sensitivity".
class TouchPad : public PointerTarget {
public:
    static constexpr float kPixelScale = 0.1f;

    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 1;

    static void describe(TypeInfo<TouchPad>& t);
    void pointerDown(const PointerEvent& e) override { last_ = e.position; }
    void pointerDrag(const PointerEvent& e) override;
    void pointerCancel() override { moved_ = Vec2(0); }
    void feedAxes(AxisValues& out) override;

private:
    Vec2 last_{0};
    Vec2 moved_{0};
};

}  // namespace engine
