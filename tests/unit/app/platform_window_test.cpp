// The program's platform wiring with a real window and GL context (Xvfb in CI): the display's density,
// keep-awake through SDL, and a lost GL context replaced by a new one, after which the renderer must
// draw the gameplay scene's menu again from objects made in the new context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/platform_setup.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

using namespace engine;

namespace {

struct WindowedGame : ::testing::Test {
    std::string dataDir =
        (std::filesystem::temp_directory_path() / ("emberlift_window_test_" + std::to_string(::getpid())))
            .string();
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> game;
    std::unique_ptr<PlatformSetup> platform;
    RenderSystem* renderer = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Xvfb gives its screen's size in millimetres only through the core protocol, not RandR.
        setenv("SDL_VIDEO_X11_XRANDR", "0", 1);
        WindowOptions wo;
        wo.hidden = true;
        wo.vsync = false;
        std::string error;
        window = Window::create(wo, &error);
        ASSERT_TRUE(window) << error;
        game = std::make_unique<Engine>();
        Options o;
        o.dataDir = dataDir;
        platform = std::make_unique<PlatformSetup>(*game, o, EMBERLIFT_ASSETS_DIR, window.get());
        renderer = game->system<RenderSystem>();
        game->loadScene(1);
    }
    void TearDown() override {
        platform.reset();
        game.reset();
        window.reset();
        std::filesystem::remove_all(dataDir);
    }
    Image frame() {
        game->frame(1.0 / 60.0);
        Image shot = renderer->captureFrame();
        window->swap();
        return shot;
    }
};

// Share of pixels that differ clearly between two frames of the same size.
double changedShare(const Image& a, const Image& b) {
    size_t changed = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 30) ++changed;
    }
    return double(changed) / double(a.rgba.size() / 4);
}

// Distinct colours in a frame: a blank or cleared frame has one or two.
size_t colours(const Image& img) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < img.rgba.size() && seen.size() < 50; i += 4 * 97)
        seen.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    return seen.size();
}

TEST_F(WindowedGame, TakesTheDensityFromTheDisplayAndHoldsTheScreenOn) {
    auto* host = game->services().get<ApplicationHost>();
    ASSERT_TRUE(host);
    ASSERT_GT(window->dpi(), 50) << "the display reports no density";
    EXPECT_NE(window->dpi(), 160) << "the density must be the display's, not the fallback";
    EXPECT_FLOAT_EQ(host->screenDpi, window->dpi());
    EXPECT_FLOAT_EQ(Screen::dpi(), window->dpi());

    frame();  // the gameplay controller starts and asks to keep the screen on
    EXPECT_TRUE(host->keepAwake);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    Screen::setKeepAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

TEST_F(WindowedGame, RebuildsItsGpuObjectsAfterTheContextIsLost) {
    for (int i = 0; i < 5; ++i) frame();
    Image before = frame();
    ASSERT_GT(colours(before), 10u) << "the menu is not drawn";

    // What Android does when the context dies in the background: SDL makes a new, empty one current
    // and reports it.
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    ASSERT_TRUE(SDL_GL_CreateContext(window->sdlWindow())) << SDL_GetError();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        window->handleWindowEvent(e);
        platform->handleEvent(e);
    }
    EXPECT_EQ(renderer->contextRebuilds(), 1);

    Image after = frame();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_LT(changedShare(before, after), 0.02) << "the menu looks different after the rebuild";
}

}  // namespace
