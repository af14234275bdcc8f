#pragma once
// Wires the platform for one run: services, engine systems, component types and the scene list,
// plus what the automation driver needs to act as a player. installEngineSystems alone is the wiring
// of the frame that the program, the tests and the benchmarks share.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "app/automation.h"
#include "app/options.h"
#include "platform/ads/ad_sdk.h"
#include "platform/audio/audio_system.h"
#include "platform/consent/consent_sdk.h"
#include "platform/core/application.h"
#include "platform/core/data_folder_lock.h"
#include "platform/core/engine.h"
#include "platform/core/settings_store.h"

namespace engine {
class Window;
class RenderSystem;
}  // namespace engine

// Adds every system the frame calls and hands them to the engine's frame. A null window gives the
// headless renderer and no device input; the audio goes to `audio` (the null device in tests and
// headless runs). The ad and consent SDKs are the desktop ones unless given (a test's fakes); they
// are also the engine's AdSdk and ConsentSdk services. Returns the renderer.
engine::RenderSystem* installEngineSystems(
    engine::Engine& engine, engine::Window* window = nullptr,
    engine::AudioSystem::Output audio = engine::AudioSystem::Output::Null,
    std::unique_ptr<engine::AdSdk> ads = nullptr, std::unique_ptr<engine::ConsentSdk> consent = nullptr);

class PlatformSetup {
public:
    PlatformSetup(engine::Engine& engine, const Options& options, const std::string& assets,
                  engine::Window* window);
    ~PlatformSetup();

    // Input, window and lifecycle events: background, foreground, low memory, terminating, and a lost
    // GL context that SDL has replaced.
    void handleEvent(const SDL_Event& event);
    AutomationHooks automationHooks();

private:
    bool handleLifecycleEvent(const SDL_Event& event);
    // The safe area from --safe-area, else from the activity (none on the desktop). Asked again when
    // the window or the display changes: turning the phone over moves the notch to the other side.
    void refreshSafeInsets();

    engine::Engine& engine_;
    engine::ApplicationHost host_;
    std::unique_ptr<engine::DataFolderLock> folderLock_;
    std::unique_ptr<engine::SettingsStore> store_;
    engine::RenderSystem* renderer_ = nullptr;
    std::optional<engine::ScreenInsets> safeAreaOption_;
};
