#pragma once
// The bridge from SDL's events to the input system. Only src/app includes this header: it carries SDL
// types. The app initialises SDL's game controller subsystem with initSdlInput() and passes every
// event of its loop to handleSdlEvent(); input then reaches the current engine's InputSystem.
#include <SDL.h>

namespace engine {

// Opens the game controller subsystem and any pad already plugged in; false when SDL refuses.
bool initSdlInput();
// Whether SDL knows a touch screen (the video subsystem must be up).
bool sdlTouchScreen();
// True when the event was an input event (keys, mouse, fingers, pads). The window's focus changes
// are noted too, and left to the caller (false).
bool handleSdlEvent(const SDL_Event& event);
// The input system's cursor driver on a window: relative mouse mode with the cursor hidden, or the
// plain cursor back.
void setSdlCursorLocked(bool locked);

}  // namespace engine
