#pragma once
// The game window and its GL context. The app feeds it window events from its own event loop; the
// renderer itself never polls events. SDL's types are only named here, so that nothing that includes
// this header needs SDL's; the GL back end (gl/) is the one part that uses them.
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Emberlift";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    // Fullscreen from the start. On Android SDL then hides the status and navigation bars (immersive);
    // a window made otherwise keeps them, and SDL marks it "not fullscreen".
    bool fullscreen = false;
    // SDL_HINT_ORIENTATIONS, set before the window is made (e.g. "LandscapeLeft LandscapeRight"): on
    // Android, a resizable window without it lets SDL ask for any orientation over the manifest's.
    std::string orientations;
    bool vsync = true;
    bool gles = false;    // OpenGL ES 3.0 instead of OpenGL 3.3 core: the Android path, testable here
    bool hidden = false;  // tests and screenshots do not need the window mapped
};

class Window {
public:
    // Initialises SDL's video (falling back to the offscreen driver when there is no display), opens the
    // window and makes its context current. On failure returns null and fills `error`.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Resizes, the F11 fullscreen toggle and a lost GL context replaced by SDL; returns true when the
    // event was the window's.
    bool handleWindowEvent(const SDL_Event& event);
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }

    void swap();
    // Blocks until the GL has carried out every command issued so far (for timing what it draws).
    void finish();
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    bool isGles() const { return gles_; }
    // Dots per inch of the display the window is on; 0 when the display does not say.
    float dpi() const;
    SDL_Window* sdlWindow() const { return window_; }
    std::string glVersion() const;

private:
    Window() = default;
    void refreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // an SDL_GLContext
    bool gles_ = false;
    bool fullscreen_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
