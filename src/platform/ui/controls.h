#pragma once
// Buttons and hold controls.
#include <functional>
#include <string>

#include "platform/core/reflection.h"
#include "platform/ui/op_binding.h"
#include "platform/ui/pointer_target.h"

namespace engine {

// Calls onClick when a pointer goes down and comes up over it. Looks pressed while held (its image
// darkens) and dimmed when not interactable.
// Scene fields: "onClick" (an OpBinding record; or its "target", "component", "op" and "argument"
// written flat on the button), "interactable", "keys".
class Button : public PointerTarget {
public:
    OpBinding onClick;
    bool interactable = true;

    // Runs on every click of an interactable button, before its operation and also when it has none.
    // Unset unless someone wants to hear of every click; the buttons' own bindings do not need it.
    static std::function<void()> onAnyClick;

    static void describe(TypeInfo<Button>& t);
    void start() override;
    void pointerUp(const PointerEvent& e, bool over) override;
    // What a click does, without the pointer: the hook, then the operation. False when it cannot run.
    bool click(std::string* error = nullptr);
};

// Calls onDown when a pointer goes down on it and onUp when that pointer goes up (wherever it is) or
// the control is hidden while held: a hold button such as the booster (true on down, false on up).
// Scene fields: "onDown", "onUp" (OpBinding records; either may be left out), "keys".
class PointerTrigger : public PointerTarget {
public:
    OpBinding onDown;
    OpBinding onUp;

    static void describe(TypeInfo<PointerTrigger>& t);
    void start() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void pointerCancel() override;
};

// A screen whose buttons the keyboard and a gamepad walk. While it is the topmost group shown and the
// keyboard or a gamepad is in use, a ring marks one of its buttons that nothing covers: Tab (with
// Shift, backwards) and the D-pad move it, and Return or START press the button in it. In a modal
// group (a card or a menu, where nothing is driven) the arrow keys and the left stick move it too and
// the gamepad's A presses; a group that is not modal stands over play that goes on (an offer over the driving
// display), where the arrows steer and A is the hand brake.
// Scene fields: "modal", "first" (the button in the ring when the group comes up; else its first).
class FocusGroup : public Component {
public:
    bool modal = true;
    Ref<GameObject> first;

    static void describe(TypeInfo<FocusGroup>& t);
};

// Feeds a named axis with a fixed value while held: the steer, accelerate and brake pedals, "Fire1".
// Scene fields: "axis", "value", "keys".
class AxisButton : public PointerTarget {
public:
    std::string axis = "Horizontal";
    float value = 1;

    static void describe(TypeInfo<AxisButton>& t);
    void start() override;
    void feedAxes(AxisValues& out) override;
};

}  // namespace engine
