#pragma once
// What the UI picture tests share: a hidden window with an engine whose application host has the
// window's size, and the pixel reading their content checks use.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/ui/register_ui.h"

namespace engine {

struct UiScreen {
    UiScreen() {
        WindowOptions options;
        options.hidden = true;
        window = Window::create(options, &error);
        if (!window) return;
        Log::setEcho(false);
        host.launchBrowser = false;
        host.screenWidth = window->drawableWidth();
        host.screenHeight = window->drawableHeight();
        engine.services().set<ApplicationHost>(&host);
        registerRenderTypes(TypeRegistry::global());
        registerUiTypes(TypeRegistry::global());
    }

    std::string error;
    std::unique_ptr<Window> window;  // declared first: it outlives the engine's GPU objects
    Engine engine;
    ApplicationHost host;
};

struct Pixel {
    int r, g, b;
};
inline Pixel at(const Image& img, float x, float y) {
    const uint8_t* p = img.rgba.data() + (size_t(y) * img.width + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}
inline int difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace engine
