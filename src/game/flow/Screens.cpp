#include "game/flow/Screens.h"

#include <cctype>

#include "game/ads/AdmobManager.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/canvas_handler.h"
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

void Screens::start() {
    UpdateCash(0);
    HideMiniMap();
    Sound();
    hub_.MainMenuRegion = true;
    setActive(hub_.MainMenuPanel, true);
}

void Screens::backKey() {
    if (!Input::getKeyDown(Key::Escape)) return;
    if (hub_.focusHold().backKey()) return;
    if (hub_.bindings().backKey() || hub_.options().backKey()) return;
    if (shown(hub_.Pause_Panel)) {
        Pause_Resume();
    } else if (shown(hub_.VehicleSelectionPanel)) {
        hub_.GarageToMainMenu();
    } else if (!shown(hub_.fuel().fuelEndPanel) && !shown(hub_.loading_advert_panel) && !shown(hub_.LoadingPanel)) {
        Quit();
    }
}

// A phone game must not drive on while the player takes a call: losing focus while driving pauses
// the game as the pause button does; anywhere else the focus hold stops it. Either waits for the player.
void Screens::onApplicationFocus(bool focused) {
    if (focused || shown(hub_.Pause_Panel)) return;
    // The quit dialog has already stopped time; pausing under it would leave a paused game behind it.
    if (shown(hub_.scene().GamePlay) && !shown(hub_.Quit_Panel)) {
        Pause_Resume();
        return;
    }
    // An ad card takes the focus from the game itself, and holds on its own when the window loses it.
    auto* ads = Engine::current().services().get<AdSdk>();
    if (ads && ads->showing()) return;
    hub_.focusHold().hold();
}

void Screens::clickSound() {
    if (AudioSource* s = hub_.scene().Source.get()) s->playOneShot(hub_.scene().btn_click, 1);
}

void Screens::UpdateCash(int amount) {
    const int cash = engine::saturatingAdd(StoredKeys::Cash.read(), amount);
    StoredKeys::Cash.write(cash);
    panels::setText(hub_.CashText, std::to_string(cash));
    panels::setText(hub_.CashTextGamePlay, std::to_string(cash));
}

void Screens::Sound() {
    bool on = StoredKeys::AudioVolume.read() != 0;
    AudioListener::setVolume(on ? 1.0f : 0.0f);
    setActive(hub_.SoundOnPng, on);
}

void Screens::SetSound() {
    StoredKeys::AudioVolume.write(StoredKeys::AudioVolume.read() == 0 ? 1 : 0);
    Sound();
    clickSound();  // after the switch: heard when the sound comes on, silent when it goes off
}

void Screens::Pause_Resume() {
    clickSound();
    if (shown(hub_.Pause_Panel)) {
        Time::setTimeScale(1);
        setActive(hub_.Pause_Panel, false);
        setActive(hub_.scene().GamePlay, true);
        Sound();
        if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
        if (hub_.mission_continue) ShowMiniMap();
    } else {
        Time::setTimeScale(0);
        setActive(hub_.Pause_Panel, true);
        setActive(hub_.scene().GamePlay, false);
        AudioListener::setVolume(0);
        HideMiniMap();
        if (AdmobManager::instance) AdmobManager::instance->ShowInterstitial();
    }
}

void Screens::Quit() {
    if (shown(hub_.Quit_Panel)) {
        setActive(hub_.Quit_Panel, false);
        Time::setTimeScale(1);
        if (hub_.mission_continue) ShowMiniMap();
    } else {
        setActive(hub_.Quit_Panel, true);
        Time::setTimeScale(0);
        if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
        HideMiniMap();
    }
    clickSound();
}

void Screens::Quit_Yes() {
    clickSound();
    Application::quit();
}

void Screens::Home() {
    Time::setTimeScale(1);
    setActive(hub_.LoadingPanel, true);
    Engine::current().loadScene(1);
}

void Screens::Play() {
    hub_.startRoutine(PlayStep());
}

Routine Screens::PlayStep() {
    clickSound();
    setActive(hub_.MainMenuPanel, false);
    setActive(hub_.LoadingPanel, true);
    hub_.CreatePlayer();
    CloseGarage();
    co_await WaitSeconds{2};
    setActive(hub_.LoadingPanel, false);
    setActive(hub_.scene().GamePlay, true);
    if (UnfreezeManager::Instance) UnfreezeManager::Instance->ShowAllPhysicalObjects();
    hub_.fuel().StartFuel();
    hub_.StartTutorial();
    hub_.MainMenuRegion = false;
}

void Screens::CloseGarage() {
    setActive(hub_.VehicleSelectionPanel, false);
    setActive(hub_.scene().MainCamera, true);
    setActive(hub_.GarageObj, false);
    GameObject* truck = hub_.scene().Player.get();
    if (!truck) {
        hub_.startRoutine(PlayStep());
        return;
    }
    if (ControlsSwitcher* cs = hub_.scene().CS.get()) cs->ChangeWings();
    setActive(hub_.scene().GamePlay, true);
    hub_.StartCar();
    // The garage, opened from driving, noted which engine sound to switch back on.
    if (StoredKeys::aero.read() == 1) {
        if (auto* audio = truck->getComponentInChildren<AeroplaneAudio>(true)) audio->setEnabled(true);
        StoredKeys::aero.write(0);
        StoredKeys::bike.write(0);
    }
    if (StoredKeys::bike.read() == 1) {
        if (auto* audio = truck->getComponentInChildren<CarAudio>(true)) audio->setEnabled(true);
        StoredKeys::aero.write(0);
        StoredKeys::bike.write(0);
    }
}

void Screens::showMiniMap(bool on) {
    if (RawImage* surface = hub_.MiniMapDisplay.get()) surface->setEnabled(on);
}

void Screens::ShowMiniMap() {
    showMiniMap(true);
}

void Screens::HideMiniMap() {
    showMiniMap(false);
}

void Screens::ControlsSetting(bool Left) {
    setActive(hub_.LeftControls, Left);
    setActive(hub_.RightControls, !Left);
}

void Screens::MusicPlay(const std::string& clip, float volume) {
    AudioSource* music = hub_.scene().MusicSource.get();
    if (!music) return;
    music->setVolume(volume);
    music->setClip(clip);
    music->play();
}

void Screens::Beep_sound() {
    if (AudioSource* s = hub_.scene().Source.get()) s->playOneShot(hub_.scene().PickupAudio, 1);
}

void Screens::Black_screen_off() {
    setActive(hub_.blackScreen, false);
}

std::string Screens::storeAddress(const std::string& path, const std::string& id) const {
    const std::string& host = hub_.StoreHost;
    if (!isWebAddress(host)) {
        Log::warning("Store host '" + host + "' is not an http or https address; link not opened");
        return {};
    }
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Only letters, digits and a few marks go into the query: the id comes from scene data.
    std::string query;
    for (char c : id) {
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        if (plain)
            query += c;
        else {
            static const char* hex = "0123456789ABCDEF";
            query += '%';
            query += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            query += hex[static_cast<unsigned char>(c) & 15];
        }
    }
    return base + path + "?id=" + query;
}

void Screens::RateUs() {
    clickSound();
    if (std::string url = storeAddress("/store/apps/details", kGameId); !url.empty())
        Application::openURL(url);
}

void Screens::MoreGames() {
    clickSound();
    if (std::string url = storeAddress("/store/apps/developer", hub_.DeveloperName); !url.empty())
        Application::openURL(url);
}
