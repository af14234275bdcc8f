#include "app/platform_setup.h"

#include <fmt/format.h>

#include "game/register_game.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/net/net_system.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

using namespace engine;

namespace {
void registerAllTypes() {
    auto& r = TypeRegistry::global();
    registerRenderTypes(r);
    registerAudioTypes(r);
    registerGameTypes(r);
}
}  // namespace

PlatformSetup::PlatformSetup(Engine& engine, const Options& o, const std::string& assets, Window* window)
    : engine_(engine) {
    host_.dataPath = o.dataDir.empty() ? defaultDataPath() : o.dataDir;
    host_.launchBrowser = !o.headless;
    if (window) {
        host_.screenWidth = window->drawableWidth();
        host_.screenHeight = window->drawableHeight();
    }
    store_ = openSqliteSettingsStore(host_.dataPath + "/store");
    engine.services().set<ApplicationHost>(&host_);
    engine.services().set<SettingsStore>(store_.get());

    registerAllTypes();
    installWebReader(engine);
    engine.addSystem(std::make_unique<AudioSystem>(o.headless ? AudioSystem::Output::Null : AudioSystem::Output::Device));
    renderer_ = engine.addSystem(std::make_unique<RenderSystem>(engine, window));
    engine.setSceneList({assets + "/scenes/start.json", assets + "/scenes/gameplay.json"});
}

PlatformSetup::~PlatformSetup() = default;

void PlatformSetup::handleEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: engine_.sendApplicationFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.sendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: engine_.sendApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: engine_.sendApplicationPause(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            host_.screenWidth = e.window.data1;
            host_.screenHeight = e.window.data2;
            break;
        default: break;
    }
}

AutomationHooks PlatformSetup::automationHooks() {
    AutomationHooks h;
    h.screenshot = [this](const std::string& file) -> std::string {
        if (renderer_->headless()) return "screenshot needs a window: run without --headless under a display";
        renderer_->requestScreenshot(file);
        return {};
    };
    return h;
}
