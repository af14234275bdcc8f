/*
 * Moves the gameplay scene between menu, loading, driving, pause, quit dialog and garage by
 * activating panels, and changes time scale, sound and mini-map along with them. Which panel is
 * shown serves as the state, so Pause_Resume and Quit each open and close their own. PlayStep
 * leads from the menu into driving by way of CloseGarage, which is also the garage's exit, and
 * ends by scheduling the first mission offer. The store links are built and escaped here too.
 */
#include "game/flow/Screens.h"

#include <cctype>

#include "game/ads/AdmobManager.h"
#include "game/flow/Accessibility.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/FocusHold.h"
#include "game/flow/Fuel.h"
#include "game/flow/Garage.h"
#include "game/flow/KeyBindings.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/PlayerTruck.h"
#include "game/flow/Tutorial.h"
#include "game/hub/Coins.h"
#include "game/hub/GameplayScene.h"
#include "game/missions/MissionFlow.h"
#include "game/flow/panels.h"
#include "game/hub/GameId.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/world/UnfreezeManager.h"
#include "platform/ads/ad_sdk.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"

using namespace engine;
using panels::setActive;
using panels::shown;

void Screens::describe(TypeInfo<Screens>& t) {
    t.field("MiniMap", &Screens::MiniMap)
        .field("MiniMapDisplay", &Screens::MiniMapDisplay)
        .field("Pause_Panel", &Screens::Pause_Panel)
        .field("Quit_Panel", &Screens::Quit_Panel)
        .field("LoadingPanel", &Screens::LoadingPanel)
        .field("loading_advert_panel", &Screens::loading_advert_panel)
        .field("StoreHost", &Screens::StoreHost)
        .field("DeveloperName", &Screens::DeveloperName)
        .op("Pause_Resume", &Screens::Pause_Resume)
        .op("Quit", &Screens::Quit)
        .op("Quit_Yes", &Screens::Quit_Yes)
        .op("Home", &Screens::Home)
        .op("Play", &Screens::Play)
        .op("PlayStep", &Screens::PlayStep)
        .op("CloseGarage", &Screens::CloseGarage)
        .op("ShowMiniMap", &Screens::ShowMiniMap)
        .op("HideMiniMap", &Screens::HideMiniMap)
        .op("Beep_sound", &Screens::Beep_sound)
        .op("RateUs", &Screens::RateUs)
        .op("MoreGames", &Screens::MoreGames)
        .op("StartTutorial", &Screens::StartTutorial);
}

void Screens::start() {
    coins_.pay(0);
    HideMiniMap();
    options_.Sound();
    // Stays true through the loading time as well; the last line of PlayStep clears it.
    scene_.MainMenuRegion = true;
    setActive(scene_.MainMenuPanel, true);
}

void Screens::backKey() {
    if (!Input::getKeyDown(Key::Escape)) return;
    // A handler that returns true has used the key and ends the search, so one press is spent on
    // one thing. The panels below are considered only when none of them took it.
    if (focusHold_.backKey()) return;
    if (bindings_.backKey() || accessibility_.backKey() || options_.backKey()) return;
    if (shown(Pause_Panel)) {
        Pause_Resume();
    } else if (garage_.shown()) {
        garage_.GarageToMainMenu();
    } else if (!shown(fuel_.fuelEndPanel) && !shown(loading_advert_panel) && !shown(LoadingPanel)) {
        // Quit toggles, so the back key also closes an open quit dialog. While the fuel, advert or
        // loading panel is up the key does nothing here.
        Quit();
    }
}

// A phone game must not drive on while the player takes a call: losing focus while driving pauses
// the game as the pause button does; anywhere else the focus hold stops it. Either waits for the player.
void Screens::onApplicationFocus(bool focused) {
    // Pause_Resume is a toggle: called with the pause panel already up, it would set the game
    // running while the player is away.
    if (focused || shown(Pause_Panel)) return;
    // The quit dialog has already stopped time; pausing under it would leave a paused game behind it.
    if (shown(scene_.GamePlay) && !shown(Quit_Panel)) {
        Pause_Resume();
        return;
    }
    // An ad card takes the focus from the game itself, and holds on its own when the window loses it.
    auto* ads = Engine::current().services().get<AdSdk>();
    if (ads && ads->showing()) return;
    focusHold_.hold();
}

void Screens::Pause_Resume() {
    scene_.clickSound();
    if (shown(Pause_Panel)) {
        Time::setTimeScale(1);
        setActive(Pause_Panel, false);
        setActive(scene_.GamePlay, true);
        // The pausing branch set the listener volume to 0. What it returns to is left to the
        // options, as in start(), instead of being fixed here.
        options_.Sound();
        if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
        // The map goes with missions: outside one it stays hidden after a pause, and Quit keeps
        // the same rule.
        if (missions_.running()) ShowMiniMap();
    } else {
        Time::setTimeScale(0);
        setActive(Pause_Panel, true);
        setActive(scene_.GamePlay, false);
        AudioListener::setVolume(0);
        HideMiniMap();
        if (AdmobManager::instance) AdmobManager::instance->ShowInterstitial();
    }
}

void Screens::Quit() {
    if (shown(Quit_Panel)) {
        setActive(Quit_Panel, false);
        Time::setTimeScale(1);
        if (missions_.running()) ShowMiniMap();
    } else {
        // Unlike a pause, the dialog leaves the driving display active and the volume alone, which
        // is why onApplicationFocus has to test for this panel separately.
        setActive(Quit_Panel, true);
        Time::setTimeScale(0);
        if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
        HideMiniMap();
    }
    scene_.clickSound();
}

void Screens::Quit_Yes() {
    scene_.clickSound();
    Application::quit();
}

void Screens::Home() {
    // Pause_Resume or Quit may have left the time scale at 0, so time runs again before the scene
    // change.
    Time::setTimeScale(1);
    setActive(LoadingPanel, true);
    Engine::current().loadScene(1);
}

void Screens::Play() {
    scene_.controller->startRoutine(PlayStep());
}

Routine Screens::PlayStep() {
    scene_.clickSound();
    setActive(scene_.MainMenuPanel, false);
    setActive(LoadingPanel, true);
    // The truck must be created before CloseGarage runs, because CloseGarage starts this routine
    // again when it finds no truck.
    truck_.CreatePlayer();
    CloseGarage();
    // CloseGarage has already activated the driving display and started the truck while the
    // loading panel is up. Fuel and tutorial wait until the panel has gone, so neither begins
    // during loading.
    co_await WaitSeconds{2};
    setActive(LoadingPanel, false);
    setActive(scene_.GamePlay, true);
    if (UnfreezeManager::Instance) UnfreezeManager::Instance->ShowAllPhysicalObjects();
    fuel_.StartFuel();
    StartTutorial();
    scene_.MainMenuRegion = false;
}

void Screens::CloseGarage() {
    setActive(garage_.VehicleSelectionPanel, false);
    setActive(scene_.MainCamera, true);
    setActive(garage_.GarageObj, false);
    GameObject* truck = scene_.Player.get();
    // With no truck in the scene there is nothing to go back to, so leaving the garage acts like
    // pressing Play, and PlayStep creates the truck.
    if (!truck) {
        scene_.controller->startRoutine(PlayStep());
        return;
    }
    if (ControlsSwitcher* cs = scene_.CS.get()) cs->ChangeWings();
    setActive(scene_.GamePlay, true);
    truck_.StartCar();
    // The garage, opened from driving, noted which engine sound to switch back on.
    if (StoredKeys::aero.read() == 1) {
        if (auto* audio = truck->getComponentInChildren<AeroplaneAudio>(true)) audio->setEnabled(true);
        // Both marks are cleared, so the aeroplane sound wins if both were 1 and the test below
        // then fails. It also keeps the next closing of the garage from enabling a sound again.
        StoredKeys::aero.write(0);
        StoredKeys::bike.write(0);
    }
    // Whatever its name suggests, this mark stands for the CarAudio component.
    if (StoredKeys::bike.read() == 1) {
        if (auto* audio = truck->getComponentInChildren<CarAudio>(true)) audio->setEnabled(true);
        StoredKeys::aero.write(0);
        StoredKeys::bike.write(0);
    }
}

// Switches only the picture; the MiniMap object itself is not touched.
void Screens::showMiniMap(bool on) {
    if (RawImage* surface = MiniMapDisplay.get()) surface->setEnabled(on);
}

void Screens::ShowMiniMap() {
    showMiniMap(true);
}

void Screens::HideMiniMap() {
    showMiniMap(false);
}

void Screens::MusicPlay(const std::string& clip, float volume) {
    AudioSource* music = scene_.MusicSource.get();
    if (!music) return;
    // Volume and clip are set before play(), so the new track starts at its own loudness.
    music->setVolume(volume);
    music->setClip(clip);
    music->play();
}

void Screens::Beep_sound() {
    if (AudioSource* s = scene_.Source.get()) s->playOneShot(scene_.PickupAudio, 1);
}

std::string Screens::storeAddress(const std::string& path, const std::string& id) const {
    const std::string& host = StoreHost;
    if (!isWebAddress(host)) {
        Log::warning("Store host '" + host + "' is not an http or https address; link not opened");
        return {};
    }
    // Trailing slashes go because path brings its own leading one; keeping them would put a double
    // slash into the address.
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Only letters, digits and a few marks go into the query: the id comes from scene data.
    std::string query;
    for (char c : id) {
        // The cast is needed: isalnum is undefined for negative values, and a char beyond ASCII
        // can be negative.
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        if (plain)
            query += c;
        else {
            static const char* hex = "0123456789ABCDEF";
            // Writes the byte as two hex digits, high half first: '&' is 0x26, so 2 and 6 give
            // %26. A character of several bytes becomes several such groups.
            query += '%';
            query += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            query += hex[static_cast<unsigned char>(c) & 15];
        }
    }
    return base + path + "?id=" + query;
}

void Screens::RateUs() {
    scene_.clickSound();
    if (std::string url = storeAddress("/store/apps/details", kGameId); !url.empty())
        Application::openURL(url);
}

void Screens::MoreGames() {
    scene_.clickSound();
    if (std::string url = storeAddress("/store/apps/developer", DeveloperName); !url.empty())
        Application::openURL(url);
}

void Screens::StartTutorial() {
    // The call starts the tutorial when it is due and also reports whether it did, so it must be
    // made exactly once here; its answer picks the delay of the first offer.
    missions_.scheduleFirstOffer(Tutorial::startOnFirstPlay(scene_._tutorial.get())
                                     ? MissionFlow::kFirstOfferDuringTutorial
                                     : MissionFlow::kFirstOfferDelay);
}

bool Screens::blocksOffers() const {
    // A tutorial at the player's pace can last longer than the first offer's delay.
    return shown(Pause_Panel) || shown(Quit_Panel) || garage_.shown() || Tutorial::shown(scene_._tutorial.get());
}
