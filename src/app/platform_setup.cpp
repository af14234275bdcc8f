/*
 * Builds the environment a run of the game lives in, then translates SDL events and automation
 * commands into calls on the engine. The PlatformSetup constructor fills the host record, opens
 * the settings store and publishes both as services before it registers types, adds the systems
 * and sets the scene list. From then on, events update the same host record, and the touch hook
 * reads its screen size. One check of whether the data folder can be written decides the log file,
 * the kind of store and the on-screen notice. The engine holds plain pointers into this object, so
 * shutdown runs while its members still exist.
 */
#include "app/platform_setup.h"

#include <fmt/format.h>

#include <filesystem>

#include "game/crosspromo/IAS_Manager.h"
#include "game/register_game.h"
#include "platform/ads/desktop_ad_sdk.h"
#include "platform/android/java_bridge.h"
#include "platform/anim/anim_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/consent/desktop_consent_sdk.h"
#include "platform/core/asset_reader.h"
#include "platform/core/lockstep.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/fx/fx_system.h"
#include "platform/fx/particle_system.h"
#include "platform/input/input_automation.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/net/net_system.h"
#include "platform/net/reachability.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/ui/controls.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/register_vehicle.h"

using namespace engine;

namespace {
// Upper limit on the wait for the store, used both when going to the background and when
// terminating; the wait happens inside event handling, so it has to be bounded.
constexpr std::chrono::milliseconds kBackgroundFlushWait{2000};
constexpr double kNoticeSeconds = 10;

// Fills the process-wide registry, not one owned by the engine. The constructor calls this before
// it sets the scene list, so the types are known by the time a scene is named.
void registerAllTypes() {
    auto& r = TypeRegistry::global();
    registerRenderTypes(r);
    registerAudioTypes(r);
    registerUiTypes(r);
    registerPhysicsTypes(r);
    registerVehicleTypes(r);
    registerFxTypes(r);
    registerAnimTypes(r);
    registerGameTypes(r);
}
}  // namespace

// Ownership of each new system moves into the engine, while FrameSystems and the service entries
// keep only the raw pointers that addSystem returns. Those pointers are therefore good only as
// long as the engine keeps its systems.
RenderSystem* installEngineSystems(Engine& engine, Window* window, AudioSystem::Output audio,
                                   std::unique_ptr<AdSdk> ads, std::unique_ptr<ConsentSdk> consent) {
    // The frame calls these in the order written in Engine::frame, whatever the order here.
    FrameSystems f;
    installWebReader(engine);
    // NetSystem is looked up here, not added, so it has to be registered with the engine by this
    // point.
    f.net = engine.system<NetSystem>();
    f.audio = engine.addSystem(std::make_unique<AudioSystem>(audio));
    if (window) initSdlInput();
    // The input system is added even without a window; only the SDL side and the cursor driver are
    // left out.
    auto* input = engine.addSystem(std::make_unique<InputSystem>());
    if (window) input->setCursorDriver(setSdlCursorLocked);
    f.input = input;
    // A null SDK argument means the desktop one. The check comes before the move below, so a
    // system and a service exist in every case.
    if (!ads) ads = std::make_unique<DesktopAdSdk>(engine, HouseAdSettings{});
    if (!consent) consent = std::make_unique<DesktopConsentSdk>(engine);
    AdSdk* adSdk = engine.addSystem(std::move(ads));
    ConsentSdk* consentSdk = engine.addSystem(std::move(consent));
    engine.services().set<AdSdk>(adSdk);
    engine.services().set<ConsentSdk>(consentSdk);
    f.ads = adSdk;
    f.consent = consentSdk;
    f.physics = engine.addSystem(std::make_unique<PhysicsSystem>(engine));
    f.fx = engine.addSystem(std::make_unique<FxSystem>(engine));
    f.anim = engine.addSystem(std::make_unique<AnimSystem>());
    f.ui = engine.addSystem(std::make_unique<UiSystem>(engine));
    auto* renderer = engine.addSystem(std::make_unique<RenderSystem>(engine, window));
    f.render = renderer;
    // Handed over only once every field above is filled in.
    engine.setFrameSystems(f);
    return renderer;
}

PlatformSetup::PlatformSetup(Engine& engine, const Options& o, const std::string& assets, Window* window)
    : engine_(engine) {
    // Has to precede the assetPath calls at the end of this constructor, which build the scene
    // paths.
    setAssetRoot(assets);
    host_.dataPath = o.dataDir.empty() ? defaultDataPath() : o.dataDir;
    // The folder lock comes first: a second copy that is refused must not touch the running one's log.
    folderLock_ = std::make_unique<DataFolderLock>(host_.dataPath);
    // An empty string means the folder can be written; otherwise it holds the reason, which goes
    // into the error log below.
    const std::string cannotWrite = folderLock_->cannotWrite();
    if (cannotWrite.empty() && !Log::setFile(host_.dataPath + "/emberlift.log"))
        Log::warning("cannot write the log file in '" + host_.dataPath + "'; the log is not kept");
    host_.launchBrowser = !o.headless;
    setLockstep(o.headless);
    // With the offline option the network is not probed at all.
    host_.reachability_ = o.offline ? NetworkReachability::NotReachable : probeNetworkReachability();
    if (window) {
        host_.screenWidth = window->drawableWidth();
        host_.screenHeight = window->drawableHeight();
        // The touch sizes are in millimetres: the display's own density, where it reports one.
        if (float dpi = window->dpi(); dpi > 0) host_.screenDpi = dpi;
    }
    host_.touchScreen = o.touchScreen || (window && sdlTouchScreen());
    // Headless and scripted runs keep the host's default locales, so their outcome does not depend
    // on the language of the machine.
    if (!o.headless && o.script.empty()) host_.preferredLocales = systemPreferredLocales();
    safeAreaOption_ = o.safeArea;
    // Reads safeAreaOption_, so the assignment above must come first.
    refreshSafeInsets();
    if (cannotWrite.empty()) {
        // Both branches use the same path and fill store_, so the code after them does not need to
        // know which kind was opened.
        store_ = openSqliteSettingsStore(host_.dataPath + "/store");
    } else {
        Log::error(fmt::format("the data folder {} cannot be written ({}): progress cannot be saved this run",
                               host_.dataPath, cannotWrite));
        store_ = openSettingsSnapshot(host_.dataPath + "/store");
    }
    // The engine gets addresses of members here, and gets them before any system is constructed,
    // so a system can look up the host and the store from its constructor.
    engine.services().set<ApplicationHost>(&host_);
    engine.services().set<SettingsStore>(store_.get());

    registerAllTypes();
    HouseAdSettings ads;
    ads.gamesFile = "ads/house_ads.json";
    ads.loadSeconds = o.adLatency;
    ads.noFill = o.adNoFill;
    renderer_ = installEngineSystems(engine, window,
                                     o.headless ? AudioSystem::Output::Null : AudioSystem::Output::Device,
                                     std::make_unique<DesktopAdSdk>(engine, ads));
    // Headless, nothing is drawn for anyone to wait on, and in lockstep the icons would be drawn here.
    if (window) engine.system<UiSystem>()->prepareIcons();
    // Shown this late because the UI system exists only after installEngineSystems.
    if (!cannotWrite.empty())
        engine.system<UiSystem>()->showNotice("Progress cannot be saved: the game's data folder is read-only",
                                             kNoticeSeconds);
    if (!o.promoUrl.empty()) IAS_Manager::setCatalogueAddressOverride(o.promoUrl);
    engine.setSceneList({assetPath("scenes/start.json"), assetPath("scenes/gameplay.json")});
}

// The body runs before the members are destroyed, so systems shutting down can still reach the
// host and the store. Members then go in reverse order of declaration: the store closes before the
// folder lock is released. The engine itself must outlive this object.
PlatformSetup::~PlatformSetup() {
    engine_.shutdown();
}

void PlatformSetup::refreshSafeInsets() {
    // The command-line value wins even on a display that reports its own insets; with neither, the
    // insets are the default ones.
    host_.safeInsets = safeAreaOption_ ? *safeAreaOption_ : displaySafeInsets().value_or(ScreenInsets{});
}

// The phone's lifecycle. These arrive on the main thread once SDL is pumped again. Going to the
// background waits for the store's pending writes, so a process killed there loses nothing.
bool PlatformSetup::handleLifecycleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_LOWMEMORY:
            // The pause goes out before the flush, so settings written in response to it are among
            // the writes waited for.
            engine_.sendApplicationPause(true);
            store_->flush(kBackgroundFlushWait);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            // The game stays on its pause screen; the player resumes.
            engine_.sendApplicationPause(false);
            // The device may have been turned while the game was in the background.
            refreshSafeInsets();
            return true;
        case SDL_APP_TERMINATING:
            engine_.sendApplicationPause(true);
            store_->flush(kBackgroundFlushWait);
            engine_.requestQuit();
            return true;
        case SDL_RENDER_DEVICE_RESET:
            // Objects made in the lost context do not exist in the new one, so the renderer has to
            // create them again.
            renderer_->rebuildGpuObjects();
            return true;
        default:
            return false;
    }
}

void PlatformSetup::handleEvent(const SDL_Event& e) {
    // Input is offered the event first, and whichever handler accepts it ends the processing here.
    if (handleSdlEvent(e) || handleLifecycleEvent(e)) return;
    if (e.type == SDL_DISPLAYEVENT) refreshSafeInsets();
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing focus sends only a focus change; minimizing is what pauses.
            engine_.sendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.sendApplicationFocus(true);
            refreshSafeInsets();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            engine_.sendApplicationPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            engine_.sendApplicationPause(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Keeps the host's size current, which automated touches are scaled by.
            host_.screenWidth = e.window.data1;
            host_.screenHeight = e.window.data2;
            refreshSafeInsets();
            break;
        default:
            break;
    }
}

namespace {
// An object path from the scene root, or "op:Name" for the one active button bound to that operation.
GameObject* findTarget(Engine& engine, const std::string& target, std::string& error) {
    // Matches "op:" only at the very start; "op:Play" looks up the operation "Play", and anything
    // else is taken as a path.
    if (target.rfind("op:", 0) == 0) {
        Button* b = findActiveButtonByOp(target.substr(3), &error);
        return b ? &b->gameObject() : nullptr;
    }
    GameObject* go = engine.find(target);
    if (!go) error = fmt::format("no object at '{}'", target);
    return go;
}

using PointerAct = bool (*)(GameObject&, std::string*);
// Wraps click, press and release in one shape: an empty result means success, otherwise it is the
// error text. The engine is captured by reference, so the hook must not outlive it.
std::function<std::string(const std::string&)> pointerHook(Engine& engine, PointerAct act) {
    return [&engine, act](const std::string& target) -> std::string {
        std::string error;
        GameObject* go = findTarget(engine, target, error);
        // A specific message from the action is kept; the general one fills in only when the
        // action failed without giving a reason.
        if (go && !act(*go, &error) && error.empty())
            error = fmt::format("'{}' did not take the pointer", target);
        return error;
    };
}
}  // namespace

// Some hooks capture this object, so they must not be called after it is destroyed.
AutomationHooks PlatformSetup::automationHooks() {
    AutomationHooks h;
    h.click = pointerHook(engine_, clickObject);
    h.press = pointerHook(engine_, pressObject);
    h.release = pointerHook(engine_, releaseObject);
    h.axis = [](const std::string& axis, float value) { return automationAxis(axis, value); };
    h.key = [](const std::string& name, const std::string& how) { return automationKey(name, how); };
    h.padAxis = [](const std::string& name, float value) { return automationPadAxis(name, value); };
    h.padButton = [](const std::string& name, const std::string& how) { return automationPadButton(name, how); };
    h.touch = [this](float x0, float y0, float x1, float y1, int frames) {
        // Touch positions come in as fractions of the screen: on a 1280 by 720 screen, (0.5, 0.25)
        // becomes (640, 180).
        Vec2 size(static_cast<float>(host_.screenWidth), static_cast<float>(host_.screenHeight));
        return automationTouch(Vec2(x0, y0) * size, Vec2(x1, y1) * size, frames);
    };
    h.property = [](GameObject& go, const std::string& name, FieldValue& out) {
        if (name == "speed") {
            // The body the object belongs to: its own or a parent's, else the one it carries (a truck root).
            auto* body = go.getComponentInParent<Rigidbody>();
            if (!body) body = go.getComponentInChildren<Rigidbody>();
            if (!body) return false;
            out.kind = FieldValue::Kind::Number;
            // The length of the whole velocity, vertical part included and without a sign: (3, 0,
            // -4) reads as 5, and reversing reads as positive.
            out.number = glm::length(body->velocity());
            return true;
        }
        if (name == "heading") {
            out.kind = FieldValue::Kind::Number;
            out.number = go.transform().eulerAngles().y;
            return true;
        }
        if (name == "emitting") {
            auto* particles = go.getComponent<ParticleSystem>();
            // False means the object has no such property, which differs from a particle system
            // that is present but not emitting.
            if (!particles) return false;
            out.kind = FieldValue::Kind::Bool;
            out.boolean = particles->isEmitting();
            return true;
        }
        // Names not handled above fall through to the UI properties.
        return readUiProperty(go, name, out);
    };
    h.screenshot = [this](const std::string& file) -> std::string {
        if (renderer_->headless()) return "screenshot needs a window: run without --headless under a display";
        renderer_->requestScreenshot(file);
        // Empty means the request was passed on; the hook does not check that the file was
        // written.
        return {};
    };
    return h;
}
