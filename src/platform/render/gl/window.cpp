/*
 * Opens an SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context and keeps its drawable size
 * up to date. create does the whole setup in the order SDL needs: video, context attributes,
 * window, context, swap interval, size. If a step fails, it returns null and describes the cause
 * in error when given one. Afterwards handleWindowEvent follows size changes, a replaced context
 * and the fullscreen key, and the destructor undoes the setup in reverse.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {

bool initVideo(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // A machine without a display server still renders through EGL with the offscreen driver.
    std::string first = SDL_GetError();
    // The first error was copied beforehand because SDL_GetError tells only of the latest failure,
    // and the message below reports both.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (error) *error = "cannot initialise video (" + first + "; offscreen: " + SDL_GetError() + ")";
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    if (!initVideo(error)) return nullptr;
    // The attributes are global to SDL and are read when the window and context are created, so
    // they are reset and then set before either.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // No high-DPI flag: window points and drawable pixels stay the same, so pointer input needs no scaling.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!options.orientations.empty()) SDL_SetHint(SDL_HINT_ORIENTATIONS, options.orientations.c_str());
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Owned from here on, so each early return below runs the destructor, which skips a handle
    // that was never made. The error text is built before that happens.
    std::unique_ptr<Window> window(new Window());
    window->gles_ = options.gles;
    window->fullscreen_ = options.fullscreen;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        if (error)
            *error = std::string("cannot create an ") + (options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                     " context: " + SDL_GetError();
        return nullptr;
    }
    // The swap interval applies to the current context, so this comes first.
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Adaptive vsync first; not every driver has it.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Set explicitly, as the driver's default interval may be 1.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // The size can differ from the one asked for, as with a fullscreen window that takes the
    // desktop's.
    window->refreshSize();
    return window;
}

// The context goes before the window it was made for, and video last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns true if the event was dealt with here. That covers every window event of this window,
// though only size changes lead to action; those of other windows are not claimed.
bool Window::handleWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED)
            refreshSize();
        return true;
    }
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        // SDL made a new context current in place of the lost one (Android); that one is ours to free.
        context_ = SDL_GL_GetCurrentContext();
        return true;
    }
    // Key repeats are ignored, or holding F11 would keep switching back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        toggleFullscreen();
        return true;
    }
    return false;
}

// Returns 0 when the display's density is unknown, so callers must not divide by it unchecked.
float Window::dpi() const {
    float diagonal = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Read at once, so the size is already current before the resize event arrives.
    refreshSize();
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

// Blocks until GL has completed all commands issued so far.
void Window::finish() {
    glFinish();
}

std::string Window::glVersion() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null on failure, and a std::string must not be built from null.
    return version ? version : "";
}

void Window::refreshSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

}  // namespace engine
