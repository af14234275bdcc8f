#pragma once
// The base of controls that take pointers. The UiSystem gives a pointer that goes down on a control
// to that control until it goes up (or the control stops receiving pointers, which cancels it).
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/draw2d.h"

namespace engine {

struct PointerEvent {
    int id = 0;        // 0 the mouse, fingers from 1
    Vec2 position{0};  // window pixels, origin top-left
    Rect2 rect;        // the control's laid-out rectangle in window pixels
    float unit = 1;    // window pixels per reference pixel
};

using AxisValues = std::unordered_map<std::string, float>;

class PointerTarget : public Component {
public:
    // Keyboard and gamepad shortcuts ("Space", "PadA", ... as in key.h): each works the control as a
    // press on it while the key is held. Scene field "keys" on buttons, triggers and axis buttons.
    std::vector<std::string> keys;
    // An input action (see bindings.h) whose keys and gamepad button, as the player bound them, work
    // the control too. Scene field "action".
    std::string action;

    virtual void pointerDown(const PointerEvent& e) {}
    virtual void pointerDrag(const PointerEvent& e) {}
    // over: the pointer went up over this control.
    virtual void pointerUp(const PointerEvent& e, bool over) {}
    // The control was hidden or disabled while held: it lets go (a button does not click, a hold ends).
    virtual void pointerCancel() {}
    // Named-axis values this control feeds while it is held, merged by the UiSystem each frame.
    virtual void feedAxes(AxisValues& out) {}

    bool held() const { return holders_ > 0; }

protected:
    // Logs the shortcut names that are no keys, naming the control.
    void checkKeys() const;

private:
    friend class UiSystem;
    int holders_ = 0;
};

// Keeps the value of larger magnitude, as every source of an axis merges.
void mergeAxis(AxisValues& out, const std::string& name, float value);

}  // namespace engine
