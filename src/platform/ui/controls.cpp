/*
 * Runs what on-screen controls do when used: a control carries out the operation bound to it or
 * feeds a fixed value into a named axis. At start, bindings, key names and action names are
 * checked and faults go to the log, but nothing is switched off, so a faulty binding is tried and
 * logged again at use. A button acts on a release over itself, a trigger on press, release and
 * cancel alike.
 */
#include "platform/ui/controls.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/bindings.h"
#include "platform/input/key.h"

namespace engine {

// The value farther from zero wins and a tie keeps the first: after -1, a 0.5 changes nothing, and
// after 1, a -1 leaves 1.
void mergeAxis(AxisValues& out, const std::string& name, float value) {
    auto [it, added] = out.try_emplace(name, value);
    if (!added && std::fabs(value) > std::fabs(it->second)) it->second = value;
}

void PointerTarget::checkKeys() const {
    for (const std::string& k : keys)
        if (!keyFromName(k))
            Log::error(typeName() + ".keys on '" + gameObject().path() + "': '" + k + "' is no key name");
    if (!action.empty() && !defaultBinding(action))
        Log::error(typeName() + ".action on '" + gameObject().path() + "': '" + action +
                   "' is no input action");
}

namespace {
// A binding that cannot resolve is a scene fault: say so once at start, naming the control.
void checkBinding(const Component& control, const char* field, const OpBinding& b) {
    std::string error;
    if (!b.empty() && !b.check(&error))
        Log::error(control.typeName() + "." + field + " on '" + control.gameObject().path() + "': " + error);
}

// Pointer handlers return nothing, so a failure ends here in the log.
void callBinding(const Component& control, const char* field, const OpBinding& b) {
    std::string error;
    if (!b.empty() && !b.call(&error))
        Log::error(control.typeName() + "." + field + " on '" + control.gameObject().path() + "': " + error);
}
}  // namespace

std::function<void()> Button::onAnyClick;

void Button::describe(TypeInfo<Button>& t) {
    t.field("onClick", &Button::onClick);
    t.field("interactable", &Button::interactable);
    t.field("keys", &Button::keys).field("action", &Button::action);
}

void Button::start() {
    checkBinding(*this, "onClick", onClick);
    checkKeys();
}

void Button::pointerUp(const PointerEvent&, bool over) {
    if (over && interactable) click();
}

bool Button::click(std::string* error) {
    // Tested here as well as in pointerUp because click can be called directly, and such a caller
    // can learn why nothing happened.
    if (!interactable) {
        if (error) *error = "the button is not interactable";
        return false;
    }
    if (onAnyClick) onAnyClick();
    // With no operation bound, the click still counts as done once the hook has run.
    if (onClick.empty()) return true;
    std::string why;
    if (onClick.call(&why)) return true;
    Log::error("Button.onClick on '" + gameObject().path() + "': " + why);
    if (error) *error = why;
    return false;
}

void PointerTrigger::describe(TypeInfo<PointerTrigger>& t) {
    t.field("onDown", &PointerTrigger::onDown);
    t.field("onUp", &PointerTrigger::onUp);
    t.field("keys", &PointerTrigger::keys).field("action", &PointerTrigger::action);
}

void PointerTrigger::start() {
    checkBinding(*this, "onDown", onDown);
    checkBinding(*this, "onUp", onUp);
    checkKeys();
}

void PointerTrigger::pointerDown(const PointerEvent&) {
    callBinding(*this, "onDown", onDown);
}
void PointerTrigger::pointerUp(const PointerEvent&, bool) {
    callBinding(*this, "onUp", onUp);
}
// A cancelled press must run onUp too, or what onDown began would go on.
void PointerTrigger::pointerCancel() {
    callBinding(*this, "onUp", onUp);
}

void FocusGroup::describe(TypeInfo<FocusGroup>& t) {
    t.field("modal", &FocusGroup::modal).field("first", &FocusGroup::first);
}

void AxisButton::describe(TypeInfo<AxisButton>& t) {
    t.field("axis", &AxisButton::axis);
    t.field("value", &AxisButton::value);
    t.field("keys", &AxisButton::keys).field("action", &AxisButton::action);
}

void AxisButton::start() {
    checkKeys();
}

void AxisButton::feedAxes(AxisValues& out) {
    // Merged, not assigned, so a weaker control on the same axis cannot overwrite a stronger one.
    mergeAxis(out, axis, value);
}

}  // namespace engine
