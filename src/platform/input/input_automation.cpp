/*
 * Turns the automation driver's named commands into injected keys, axis overrides and scheduled
 * drags. Each function checks its arguments and the input system before acting, so a rejected
 * command changes nothing.
 */
#include "platform/input/input_automation.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/input/input_system.h"

namespace engine {

namespace {
constexpr int kDragFinger = 80;  // clear of the mouse (0) and of real fingers

InputSystem* system(std::string& error) {
    InputSystem* s = InputSystem::current();
    if (!s) error = "the engine has no input system";
    return s;
}
}  // namespace

std::string automationKey(std::string_view name, std::string_view how) {
    auto key = keyFromName(name);
    if (!key) return fmt::format("no key named '{}' (for example Escape, F, Space, LeftShift, PadA)", name);
    if (!how.empty() && how != "down" && how != "up")
        return fmt::format("a key goes down or up, not '{}'", how);
    std::string error;
    // Checked here because the Input calls below silently do nothing without a system, and the
    // command would then report success.
    if (!system(error)) return error;
    if (how.empty())
        Input::injectKeyDown(*key);
    else
        Input::injectKey(*key, how == "down");
    return {};
}

std::string automationAxis(std::string_view name, float value) {
    static constexpr std::string_view kAxes[] = {
        axes::kHorizontal,     axes::kVertical, axes::kFire1, axes::kHorizontalForMan,
        axes::kVerticalForMan, axes::kMouseX,   axes::kMouseY};
    if (std::find(std::begin(kAxes), std::end(kAxes), name) == std::end(kAxes))
        return fmt::format("no input axis named '{}'", name);
    std::string error;
    InputSystem* s = system(error);
    if (!s) return error;
    // Since 0 clears the override, this command cannot pin an axis at rest against the player's
    // input.
    if (value == 0)
        s->clearOverride(name);
    else
        s->setOverride(name, value);
    return {};
}

std::string automationTouch(Vec2 from, Vec2 to, int frames) {
    std::string error;
    InputSystem* s = system(error);
    if (!s) return error;
    // scheduleDrag would quietly raise a smaller number to 1; the driver is told instead.
    if (frames < 1) return "a drag needs at least one frame";
    s->scheduleDrag(kDragFinger, from, to, frames);
    return {};
}

}  // namespace engine
