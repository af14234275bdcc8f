/*
 * Turns pointer positions in window pixels into axis values. Joystick holds its value until the
 * pointer moves or lets go, so it feeds the same value frame after frame; TouchPad adds up
 * movement and empties the sum each time it is fed.
 */
#include "platform/ui/sticks.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Joystick::describe(TypeInfo<Joystick>& t) {
    t.field("horizontalAxis", &Joystick::horizontalAxis);
    t.field("verticalAxis", &Joystick::verticalAxis);
    t.field("range", &Joystick::range);
    t.field("knob", &Joystick::knob);
}

void Joystick::pointerDrag(const PointerEvent& e) {
    // With range 50 and unit 2 the range is 100 window pixels: a pointer 60 right of and 80 above
    // the centre gives (0.6, 0.8), and the knob moves by (30, 40) reference pixels.
    float rangePx = range > 0 ? range * e.unit : std::min(e.rect.w, e.rect.h) * 0.5f;
    if (rangePx <= 0) return;
    Vec2 centre(e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f);
    Vec2 v = (e.position - centre) / rangePx;
    v.y = -v.y;
    float len = glm::length(v);
    if (len > 1) v /= len;
    value_ = v;
    moveKnob(v * (rangePx / e.unit));
}

void Joystick::pointerCancel() {
    value_ = Vec2(0);
    moveKnob(Vec2(0));
}

void Joystick::moveKnob(const Vec2& referenceOffset) {
    if (GameObject* k = knob.get())
        if (auto* rt = k->getComponent<RectTransform>()) rt->anchoredPosition = referenceOffset;
}

void Joystick::feedAxes(AxisValues& out) {
    mergeAxis(out, horizontalAxis, value_.x);
    mergeAxis(out, verticalAxis, value_.y);
}

void TouchPad::describe(TypeInfo<TouchPad>& t) {
    t.field("horizontalAxis", &TouchPad::horizontalAxis);
    t.field("verticalAxis", &TouchPad::verticalAxis);
    t.field("sensitivity", &TouchPad::sensitivity);
}

void TouchPad::pointerDrag(const PointerEvent& e) {
    // pointerDown set last_, so the first drag does not jump. Drags between two feeds add up.
    moved_ += e.position - last_;
    last_ = e.position;
}

void TouchPad::feedAxes(AxisValues& out) {
    mergeAxis(out, horizontalAxis, moved_.x * kPixelScale * sensitivity);
    mergeAxis(out, verticalAxis, -moved_.y * kPixelScale * sensitivity);
    // Emptied so that each movement is fed once and a resting finger feeds zero.
    moved_ = Vec2(0);
}

}  // namespace engine
