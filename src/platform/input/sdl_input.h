#pragma once
// The bridge from SDL's events to the input system. Only src/app includes this header: it carries SDL
// types. The app initialises SDL's game controller subsystem with initSdlInput() and passes every
// event of its loop to handleSdlEvent(); input then reaches the current engine's InputSystem.
#include <SDL.h>

#include <string>

namespace engine {

// Opens the game controller subsystem and any pad already plugged in; false when SDL refuses.
bool initSdlInput();
// Whether SDL knows a touch screen (the video subsystem must be up).
bool sdlTouchScreen();
// True when the event was an input event (keys, mouse, fingers, pads). The window's focus changes
// are noted too, and left to the caller (false).
bool handleSdlEvent(const SDL_Event& event);
// For the automation driver: a gamepad axis or button as a controller reports it, made into SDL's
// own event and passed to handleSdlEvent. Axes "LeftX", "LeftY", "RightX", "RightY" from -1 to 1 (x to
// the right, y up) and "TriggerLeft", "TriggerRight" from 0 to 1; buttons by their key names without
// "Pad" ("A", "LeftShoulder", "Start", "Up"...), `how` "" for a tap, "down" to hold, "up" to let go.
// Each returns an empty text, or what was wrong with the command.
std::string automationPadAxis(const std::string& name, float value);
std::string automationPadButton(const std::string& name, const std::string& how);

// The input system's cursor driver on a window: relative mouse mode with the cursor hidden, or the
// plain cursor back.
void setSdlCursorLocked(bool locked);

}  // namespace engine
