/*
 * Turns SDL events into calls on the current InputSystem: keyboard keys and gamepad buttons become
 * Key values, mouse and finger positions become drawable pixels, and stick readings lose their
 * dead zone. handleSdlEvent is the way in, and the automation functions build SDL events and send
 * them through it as well, so scripted gamepad input meets the same conversions as a real device.
 * The state kept here between events is the map from SDL's finger ids to small numbers, which a
 * finger's down event fills and its up event empties. initSdlInput opens the gamepads already
 * connected; later ones are opened when their event arrives.
 */
#include "platform/input/sdl_input.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace engine {

namespace {

// Works on SDL's keycode, which follows the keyboard layout, not the key's physical position. Keys
// without an entry, such as the digits of the numeric keypad, give nullopt and are dropped by
// handleSdlEvent.
std::optional<Key> keyOf(SDL_Keycode code) {
    // The three ranges rest on both sides being contiguous: SDLK_c is 2 past SDLK_a, so it becomes
    // Key::A + 2, which is Key::C. Putting a new Key between A and Z, Num0 and Num9 or F1 and F12
    // would shift the results.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back button
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// The triggers are missing because SDL reports them as axes; InputSystem::padAxis presses their
// keys.
std::optional<Key> padKeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return Key::PadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return Key::PadRightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return std::nullopt;
    }
}

// A fraction of full travel, about 4915 in raw units. stick takes it out and automationPadAxis
// puts it back, so both have to use this one constant.
constexpr float kDeadZone = 0.15f;  // worn sticks rest a little off centre

// Rescales what lies past the dead zone to the full range, so the value grows from 0 at the edge
// instead of jumping to 0.15. A raw 16384 is about 0.5 and gives (0.5 - 0.15) / 0.85, about 0.41.
// The clamp is for -32768, which would otherwise come out slightly below -1.
float stick(Sint16 raw) {
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

// SDL's finger ids are large and unordered; the game sees small ones from 1 up (0 is the mouse).
std::map<SDL_FingerID, int> fingers;

// Only a finger's down event passes create. A move or an up for a finger that is not in the map
// gets -1, and the caller drops it.
int fingerId(SDL_FingerID id, bool create) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    if (!create) return -1;
    // Takes the lowest number not in use: with 1 and 3 on the screen, the next finger becomes 2.
    // The break leaves before the loop's ++next, which would otherwise skip the free number just
    // found.
    int next = 1;
    for (bool taken = true; taken; ++next) {
        taken = false;
        for (auto& [_, v] : fingers) taken |= v == next;
        if (!taken) break;
    }
    fingers[id] = next;
    return next;
}

// Mouse coordinates are in window points; the UI lays out in drawable pixels (they differ on HiDPI).
Vec2 toPixels(Uint32 windowId, float x, float y, bool normalised) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // Events built in code carry no window id, so the window of the current GL context stands in.
    if (!w) w = SDL_GL_GetCurrentWindow();
    if (!w) {
        // No window (tests, offscreen runs): the screen the application reports.
        Engine* engine = Engine::currentOrNull();
        auto* host = engine ? engine->services().get<ApplicationHost>() : nullptr;
        if (!normalised || !host) return {x, y};
        return {x * static_cast<float>(host->screenWidth), y * static_cast<float>(host->screenHeight)};
    }
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (normalised) return {x * static_cast<float>(dw), y * static_cast<float>(dh)};
    // A window without a size would mean dividing by zero, so the point is passed on unscaled.
    // Otherwise, in a window 800 points wide with 1600 pixels, x = 100 becomes 200.
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * static_cast<float>(dw) / static_cast<float>(ww),
            y * static_cast<float>(dh) / static_cast<float>(wh)};
}

void openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    // The pointer is not kept: SDL holds the opened gamepad, and the removal event finds it again
    // by its instance id. A gamepad sends its events only once it is opened.
    if (SDL_GameController* pad = SDL_GameControllerOpen(index))
        Log::info(fmt::format("gamepad connected: {}", SDL_GameControllerName(pad)));
}

}  // namespace

bool initSdlInput() {
    // A failure costs only the gamepads, so it is a warning and a false result; the other devices
    // do not depend on this call.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(fmt::format("no gamepad support: {}", SDL_GetError()));
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    return true;
}

bool sdlTouchScreen() {
    // Only direct devices count, since a trackpad is a touch device to SDL as well.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

// Returns an empty string on success and otherwise the message to show. Positive y means up here,
// the reverse of what InputSystem stores.
std::string automationPadAxis(const std::string& name, float value) {
    static const std::pair<const char*, SDL_GameControllerAxis> kAxes[] = {
        {"LeftX", SDL_CONTROLLER_AXIS_LEFTX},         {"LeftY", SDL_CONTROLLER_AXIS_LEFTY},
        {"RightX", SDL_CONTROLLER_AXIS_RIGHTX},       {"RightY", SDL_CONTROLLER_AXIS_RIGHTY},
        {"TriggerLeft", SDL_CONTROLLER_AXIS_TRIGGERLEFT}, {"TriggerRight", SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};
    auto it = std::find_if(std::begin(kAxes), std::end(kAxes), [&](const auto& a) { return name == a.first; });
    if (it == std::end(kAxes)) return fmt::format("no gamepad axis named '{}' (LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight)", name);
    const bool trigger = it->second == SDL_CONTROLLER_AXIS_TRIGGERLEFT || it->second == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (value < (trigger ? 0 : -1) || value > 1)
        return fmt::format("a {} goes from {} to 1, not {}", trigger ? "trigger" : "stick", trigger ? 0 : -1, value);
    // SDL's y points down; the raw value is the one that reads back as `value` past the dead zone.
    const bool y = it->second == SDL_CONTROLLER_AXIS_LEFTY || it->second == SDL_CONTROLLER_AXIS_RIGHTY;
    const float v = y ? -value : value;
    // The inverse of stick: 0.5 on LeftX becomes 0.15 + 0.5 * 0.85 = 0.575, raw 18841, which stick
    // turns back into 0.5. On LeftY the same 0.5 is sent as -18841. Zero is sent as a centred
    // stick, not as the edge of the dead zone.
    const float raw = v == 0 ? 0 : std::copysign(kDeadZone + std::fabs(v) * (1 - kDeadZone), v) * 32767.0f;
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(it->second);
    e.caxis.value = static_cast<Sint16>(std::lround(raw));
    if (!handleSdlEvent(e)) return "the engine has no input system";
    return {};
}

std::string automationPadButton(const std::string& name, const std::string& how) {
    if (!how.empty() && how != "down" && how != "up") return fmt::format("a button goes down or up, not '{}'", how);
    const auto key = keyFromName("Pad" + name);
    // The test of key matters: padKeyOf gives nullopt for buttons it does not map, and two empty
    // optionals compare equal, so an unknown name would otherwise press such a button.
    // "LeftTrigger" is a known key but no button yields it, so it ends in the message below.
    for (int b = 0; key && b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (padKeyOf(static_cast<Uint8>(b)) != key) continue;
        SDL_Event e{};
        e.cbutton.button = static_cast<Uint8>(b);
        // With an empty how both events are sent, down first; InputSystem queues them and spreads
        // the tap over two frames.
        for (bool down : {true, false}) {
            if ((down && how == "up") || (!down && how == "down")) continue;
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            if (!handleSdlEvent(e)) return "the engine has no input system";
        }
        return {};
    }
    return fmt::format("no gamepad button named '{}' (for example A, B, X, Y, LeftShoulder, Start, Up)", name);
}

// Relative mode keeps motion coming when the cursor would have reached the window's edge. If it is
// refused, the cursor is still hidden or shown as asked.
void setSdlCursorLocked(bool locked) {
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
        Log::warning(fmt::format("the mouse cannot be locked: {}", SDL_GetError()));
    SDL_ShowCursor(locked ? SDL_DISABLE : SDL_ENABLE);
}

// True means the event was input and has been dealt with, even if it was dropped, as an unmapped
// key is. False leaves it to the caller.
bool handleSdlEvent(const SDL_Event& e) {
    InputSystem* in = InputSystem::current();
    // Without a current input system even a newly connected gamepad is not opened. The automation
    // functions report this false as their error.
    if (!in) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the down event while a key is held; passing it on would queue further
            // presses.
            if (e.key.repeat) return true;
            if (auto k = keyOf(e.key.keysym.sym)) in->keyEvent(*k, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers arrive as their own events
            Vec2 p = toPixels(e.motion.windowID, static_cast<float>(e.motion.x),
                              static_cast<float>(e.motion.y), false);
            // Movement can use the same conversion as a position because it only scales and adds
            // no offset.
            Vec2 d = toPixels(e.motion.windowID, static_cast<float>(e.motion.xrel),
                              static_cast<float>(e.motion.yrel), false);
            in->mouseMoved(p.x, p.y, d.x, d.y);
            // Finger 0 moves only while the left button is held, so plain hovering never becomes a
            // touch.
            if (e.motion.state & SDL_BUTTON_LMASK) in->pointerEvent(0, PointerAction::Move, p.x, p.y);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = toPixels(e.button.windowID, static_cast<float>(e.button.x),
                              static_cast<float>(e.button.y), false);
            if (e.button.button == SDL_BUTTON_LEFT)
                in->pointerEvent(0, down ? PointerAction::Down : PointerAction::Up, p.x, p.y);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                in->rightButton(down);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse, already finger 0
            int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            Vec2 p = toPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            PointerAction a = e.type == SDL_FINGERDOWN ? PointerAction::Down
                              : e.type == SDL_FINGERUP ? PointerAction::Up
                                                       : PointerAction::Move;
            in->pointerEvent(id, a, p.x, p.y);
            // Frees the number for the next finger, after the up has been queued under it.
            if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, as openPad expects; in the removal event it is an
            // instance id.
            openPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            // A removed gamepad sends no more axis events, so a stick held over at that moment
            // would otherwise keep its last value.
            for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
                in->padAxis(static_cast<PadAxis>(a), 0);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            Sint16 v = e.caxis.value;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    in->padAxis(PadAxis::LeftX, stick(v));
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    in->padAxis(PadAxis::LeftY, stick(v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    in->padAxis(PadAxis::RightX, stick(v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    in->padAxis(PadAxis::RightY, stick(v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    // Triggers go through the same dead zone as sticks, and the maximum keeps them
                    // within 0..1.
                    in->padAxis(PadAxis::TriggerLeft, std::max(0.0f, stick(v)));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    in->padAxis(PadAxis::TriggerRight, std::max(0.0f, stick(v)));
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = padKeyOf(e.cbutton.button)) in->keyEvent(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                in->windowFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            // The focus change is noted, but window events still count as unhandled so the caller
            // can act on them too.
            return false;
        default:
            return false;
    }
}

}  // namespace engine
