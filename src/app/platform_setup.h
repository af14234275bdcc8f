#pragma once
// Wires the platform for one run: services, engine systems, component types and the scene list,
// plus what the automation driver needs to act as a player.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/automation.h"
#include "app/options.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/settings_store.h"

namespace engine {
class Window;
class RenderSystem;
}  // namespace engine

class PlatformSetup {
public:
    PlatformSetup(engine::Engine& engine, const Options& options, const std::string& assets,
                  engine::Window* window);
    ~PlatformSetup();

    void handleEvent(const SDL_Event& event);
    AutomationHooks automationHooks();

private:
    engine::Engine& engine_;
    engine::ApplicationHost host_;
    std::unique_ptr<engine::SettingsStore> store_;
    engine::RenderSystem* renderer_ = nullptr;
};
