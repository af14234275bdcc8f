#include "game/flow/canvas_handler.h"

#include <cmath>
#include <limits>

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
#include "game/cameras/RCC_Camera.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"
#include "platform/ui/minimap.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_controller.h"

using namespace engine;

canvas_handler* canvas_handler::instance = nullptr;
int canvas_handler::fire_value = 0;

void canvas_handler::describe(TypeInfo<canvas_handler>& t) {
    t.field("Player", &canvas_handler::Player)
        .field("Player_to_creat", &canvas_handler::Player_to_creat)
        .field("position_to_creat", &canvas_handler::position_to_creat)
        .field("CS", &canvas_handler::CS)
        .field("PlayerNo", &canvas_handler::PlayerNo)
        .field("MainCamera", &canvas_handler::MainCamera)
        .field("CamSwitch", &canvas_handler::CamSwitch)
        .field("MiniMap", &canvas_handler::MiniMap)
        .field("Respawn_Objects", &canvas_handler::Respawn_Objects)
        .field("Dist", &canvas_handler::Dist)
        .field("fps_Object", &canvas_handler::fps_Object)
        .field("robotButton", &canvas_handler::robotButton)
        .field("WingsNameString", &canvas_handler::WingsNameString)
        .field("WingNoText", &canvas_handler::WingNoText)
        .field("WingNameText", &canvas_handler::WingNameText)
        .field("mission_continue", &canvas_handler::mission_continue)
        .field("MainMenuPanel", &canvas_handler::MainMenuPanel)
        .field("GamePlay", &canvas_handler::GamePlay)
        .field("VehicleSelectionPanel", &canvas_handler::VehicleSelectionPanel)
        .field("GarageObj", &canvas_handler::GarageObj)
        .field("Pause_Panel", &canvas_handler::Pause_Panel)
        .field("Quit_Panel", &canvas_handler::Quit_Panel)
        .field("LoadingPanel", &canvas_handler::LoadingPanel)
        .field("loading_advert_panel", &canvas_handler::loading_advert_panel)
        .field("blackScreen", &canvas_handler::blackScreen)
        .field("fuelEndPanel", &canvas_handler::fuelEndPanel)
        .field("FuelPanel1", &canvas_handler::FuelPanel1)
        .field("FuelPanel2", &canvas_handler::FuelPanel2)
        .field("VideoIconFor2xFuel", &canvas_handler::VideoIconFor2xFuel)
        .field("SoundOnPng", &canvas_handler::SoundOnPng)
        .field("LeftControls", &canvas_handler::LeftControls)
        .field("RightControls", &canvas_handler::RightControls)
        .field("HealthBar", &canvas_handler::HealthBar)
        .field("BoosterBtn", &canvas_handler::BoosterBtn)
        .field("SelectedFly", &canvas_handler::SelectedFly)
        .field("Source", &canvas_handler::Source)
        .field("MusicSource", &canvas_handler::MusicSource)
        .field("btn_click", &canvas_handler::btn_click)
        .field("PickupAudio", &canvas_handler::PickupAudio)
        .field("MessageBeep", &canvas_handler::MessageBeep)
        .field("Bleep", &canvas_handler::Bleep)
        .field("CashText", &canvas_handler::CashText)
        .field("CashTextGamePlay", &canvas_handler::CashTextGamePlay)
        .field("BoostImg", &canvas_handler::BoostImg)
        .field("fill_Image", &canvas_handler::fill_Image)
        .field("fill_img_on_panel", &canvas_handler::fill_img_on_panel)
        .field("extraFuelFillImg", &canvas_handler::extraFuelFillImg)
        .field("HealthFillImg", &canvas_handler::HealthFillImg)
        .field("MainMenuRegion", &canvas_handler::MainMenuRegion)
        .field("GetBoost", &canvas_handler::GetBoost)
        .field("ExtraFueling", &canvas_handler::ExtraFueling)
        .field("CountForFuel", &canvas_handler::CountForFuel)
        .field("Fill_fuel_start", &canvas_handler::Fill_fuel_start)
        .field("StoreHost", &canvas_handler::StoreHost)
        .field("DeveloperName", &canvas_handler::DeveloperName)
        .op("UpdateCash", &canvas_handler::UpdateCash)
        .op("Sound", &canvas_handler::Sound)
        .op("SetSound", &canvas_handler::SetSound)
        .op("Pause_Resume", &canvas_handler::Pause_Resume)
        .op("Quit", &canvas_handler::Quit)
        .op("Quit_Yes", &canvas_handler::Quit_Yes)
        .op("Home", &canvas_handler::Home)
        .op("Play", &canvas_handler::Play)
        .op("PlayStep", &canvas_handler::PlayStep)
        .op("CreatePlayer", &canvas_handler::CreatePlayer)
        .op("CloseGarage", &canvas_handler::CloseGarage)
        .op("GarageToMainMenu", &canvas_handler::GarageToMainMenu)
        .op("ShowMiniMap", &canvas_handler::ShowMiniMap)
        .op("HideMiniMap", &canvas_handler::HideMiniMap)
        .op("ControlsSetting", &canvas_handler::ControlsSetting)
        .op("Beep_sound", &canvas_handler::Beep_sound)
        .op("Black_screen_off", &canvas_handler::Black_screen_off)
        .op("RateUs", &canvas_handler::RateUs)
        .op("MoreGames", &canvas_handler::MoreGames)
        .op("StartCar", &canvas_handler::StartCar)
        .op("StopCar", &canvas_handler::StopCar)
        .op("Fly", &canvas_handler::Fly)
        .op("Booster", &canvas_handler::Booster)
        .op("BrakeParticleEffect", &canvas_handler::BrakeParticleEffect)
        .op("StartFuel", &canvas_handler::StartFuel)
        .op("Timer_Start", &canvas_handler::Timer_Start)
        .op("DroppedIntoWater", &canvas_handler::DroppedIntoWater)
        .op("RespawningStep", &canvas_handler::RespawningStep)
        .op("ReSpawn", &canvas_handler::ReSpawn)
        .op("ResetCar", &canvas_handler::ResetCar)
        .op("ResetBoot", &canvas_handler::ResetBoot);
}

namespace {

bool shown(const Ref<GameObject>& panel) {
    GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

void setActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

void setText(const Ref<UiText>& label, const std::string& text) {
    if (UiText* t = label.get()) t->setText(text);
}

}  // namespace

void canvas_handler::awake() {
    instance = this;
    Time::setTimeScale(1);
    Screen::setKeepAwake(true);
}

void canvas_handler::onDestroy() {
    if (instance == this) instance = nullptr;
}

void canvas_handler::start() {
    UpdateCash(0);
    HideMiniMap();
    Sound();
    MainMenuRegion = true;
    setActive(MainMenuPanel, true);
}

void canvas_handler::update() {
    if (Input::getKeyDown(Key::Escape)) {
        if (shown(Pause_Panel)) {
            Pause_Resume();
        } else if (shown(VehicleSelectionPanel)) {
            if (MainMenuRegion)
                GarageToMainMenu();
            else
                CloseGarage();
        } else if (!shown(fuelEndPanel) && !shown(loading_advert_panel) && !shown(LoadingPanel)) {
            Quit();
        }
    }
    if (CS) boosterMeterStep();
}

// Each frame with a truck: the booster drains its meter while held and refills it otherwise. The
// engine power steps are per frame.
void canvas_handler::boosterMeterStep() {
    ControlsSwitcher* cs = CS.get();
    UiImage* meter = BoostImg.get();
    if (!meter) return;
    float fill = meter->fillAmount();
    if (GetBoost) {
        if (fill > 0.001f) {
            meter->setFillAmount(fill - 0.13f * Time::deltaTime());
            cs->SpeedBoosterUp();
        } else if (cs->UseExtrnalBoost) {
            cs->UseExtrnalBoost = false;
        }
    } else if (fill < 0.999f) {
        meter->setFillAmount(fill + 0.13f * Time::deltaTime());
        cs->SpeedBoosterDown();
    }
}

void canvas_handler::clickSound() {
    if (AudioSource* s = Source.get()) s->playOneShot(btn_click, 1);
}

void canvas_handler::UpdateCash(int amount) {
    int cash = Prefs::getInt("Cash", 10) + amount;
    Prefs::setInt("Cash", cash);
    setText(CashText, std::to_string(cash));
    setText(CashTextGamePlay, std::to_string(cash));
}

void canvas_handler::Sound() {
    bool on = Prefs::getInt("AudioVolume", 1) != 0;
    AudioListener::setVolume(on ? 1.0f : 0.0f);
    setActive(SoundOnPng, on);
}

void canvas_handler::SetSound() {
    Prefs::setInt("AudioVolume", Prefs::getInt("AudioVolume", 1) == 0 ? 1 : 0);
    Sound();
}

void canvas_handler::Pause_Resume() {
    clickSound();
    if (shown(Pause_Panel)) {
        Time::setTimeScale(1);
        setActive(Pause_Panel, false);
        setActive(GamePlay, true);
        Sound();
        if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
        if (mission_continue) ShowMiniMap();
    } else {
        Time::setTimeScale(0);
        setActive(Pause_Panel, true);
        setActive(GamePlay, false);
        AudioListener::setVolume(0);
        HideMiniMap();
    }
}

// A phone game must not drive on while the player takes a call: losing focus while driving pauses
// the game as the pause button does.
void canvas_handler::onApplicationFocus(bool focused) {
    // The quit dialog has already stopped time; pausing under it would leave a paused game behind it.
    if (!focused && shown(GamePlay) && !shown(Pause_Panel) && !shown(Quit_Panel)) Pause_Resume();
}

void canvas_handler::onApplicationPause(bool paused) {
    if (paused) onApplicationFocus(false);
}

void canvas_handler::Quit() {
    if (shown(Quit_Panel)) {
        setActive(Quit_Panel, false);
        Time::setTimeScale(1);
        if (mission_continue) ShowMiniMap();
    } else {
        setActive(Quit_Panel, true);
        Time::setTimeScale(0);
        if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
        HideMiniMap();
    }
    clickSound();
}

void canvas_handler::Quit_Yes() {
    clickSound();
    Application::quit();
}

void canvas_handler::Home() {
    Time::setTimeScale(1);
    setActive(LoadingPanel, true);
    Engine::current().loadScene(1);
}

void canvas_handler::Play() {
    startRoutine(PlayStep());
}

Routine canvas_handler::PlayStep() {
    clickSound();
    setActive(MainMenuPanel, false);
    setActive(LoadingPanel, true);
    CreatePlayer();
    CloseGarage();
    co_await WaitSeconds{2};
    setActive(LoadingPanel, false);
    setActive(GamePlay, true);
    StartFuel();
    MainMenuRegion = false;
}

void canvas_handler::CreatePlayer() {
    if (GameObject* old = Player.get()) {
        if (GameObject* marker = position_to_creat.get())
            marker->transform().setPosition(old->transform().position() + Vec3(0, 1, 0));
        Engine::current().destroy(old);
    }
    PlayerNo = Prefs::getInt("PlayerNo", 0);
    // A stored number outside the templates (an older build, a damaged store) falls back to the first
    // truck instead of indexing past the list.
    if (PlayerNo < 0 || PlayerNo >= static_cast<int>(Player_to_creat.size()) || !Player_to_creat[PlayerNo]) {
        Log::warning("Stored PlayerNo " + std::to_string(PlayerNo) + " names no truck; using truck 0");
        PlayerNo = 0;
        Prefs::setInt("PlayerNo", 0);
    }
    Vec3 spawn = position_to_creat ? position_to_creat->transform().position() : Vec3(0);
    Player = Engine::current().instantiate(*Player_to_creat[PlayerNo], spawn, Quat(1, 0, 0, 0));
    GameObject* truck = Player.get();
    if (GameObject* cam = MainCamera.get()) {
        if (auto* chase = cam->getComponent<RCC_Camera>()) chase->SetPlayerCar(truck);
        if (cam->childCount() > 0)
            if (auto* orbit = cam->child(0)->getComponent<CamRotateAround>()) orbit->Target = truck;
    }
    if (GameObject* map = MiniMap.get(); map && map->childCount() > 0)
        if (auto* m = map->child(0)->getComponent<Minimap>()) m->target = truck;
    CS = truck->getComponent<ControlsSwitcher>();
    setActive(SelectedFly, false);
    if (CameraSwitch* cams = CamSwitch.get()) cams->GetCams();
}

void canvas_handler::CloseGarage() {
    setActive(VehicleSelectionPanel, false);
    setActive(MainCamera, true);
    setActive(GarageObj, false);
    GameObject* truck = Player.get();
    if (!truck) {
        startRoutine(PlayStep());
        return;
    }
    if (ControlsSwitcher* cs = CS.get()) cs->ChangeWings();
    setActive(GamePlay, true);
    StartCar();
    if (Prefs::getInt("aero", 0) == 1) {
        if (auto* audio = truck->getComponentInChildren<AeroplaneAudio>(true)) audio->setEnabled(true);
        Prefs::setInt("aero", 0);
        Prefs::setInt("bike", 0);
    }
    if (Prefs::getInt("bike", 0) == 1) {
        if (auto* audio = truck->getComponentInChildren<CarAudio>(true)) audio->setEnabled(true);
        Prefs::setInt("aero", 0);
        Prefs::setInt("bike", 0);
    }
}

void canvas_handler::GarageToMainMenu() {
    clickSound();
    setActive(MainCamera, true);
    setActive(MainMenuPanel, true);
    setActive(VehicleSelectionPanel, false);
    setActive(GarageObj, false);
}

void canvas_handler::ShowMiniMap() {
    if (GameObject* map = MiniMap.get(); map && map->childCount() > 1)
        if (auto* surface = map->child(1)->getComponent<RawImage>()) surface->setEnabled(true);
}

void canvas_handler::HideMiniMap() {
    if (GameObject* map = MiniMap.get(); map && map->childCount() > 1)
        if (auto* surface = map->child(1)->getComponent<RawImage>()) surface->setEnabled(false);
}

void canvas_handler::ControlsSetting(bool Left) {
    setActive(LeftControls, Left);
    setActive(RightControls, !Left);
}

void canvas_handler::MusicPlay(const std::string& clip, float volume) {
    AudioSource* music = MusicSource.get();
    if (!music) return;
    music->setVolume(volume);
    music->setClip(clip);
    music->play();
}

void canvas_handler::Beep_sound() {
    if (AudioSource* s = Source.get()) s->playOneShot(PickupAudio, 1);
}

void canvas_handler::Black_screen_off() {
    setActive(blackScreen, false);
}

std::string canvas_handler::storeAddress(const std::string& path, const std::string& id) const {
    if (!isWebAddress(StoreHost)) {
        Log::warning("Store host '" + StoreHost + "' is not an http or https address; link not opened");
        return {};
    }
    std::string host = StoreHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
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
    return host + path + "?id=" + query;
}

void canvas_handler::RateUs() {
    clickSound();
    if (std::string url = storeAddress("/store/apps/details", kPackageId); !url.empty())
        Application::openURL(url);
}

void canvas_handler::MoreGames() {
    clickSound();
    if (std::string url = storeAddress("/store/apps/developer", DeveloperName); !url.empty())
        Application::openURL(url);
}

void canvas_handler::StartCar() {
    if (GameObject* truck = Player.get())
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::None);
}

void canvas_handler::StopCar() {
    if (GameObject* truck = Player.get())
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setConstraints(RigidbodyConstraints::FreezeAll);
}

void canvas_handler::Fly() {
    ControlsSwitcher* cs = CS.get();
    if (!cs) return;
    cs->Fly();
    if (GameObject* marker = SelectedFly.get()) marker->setActive(!marker->activeSelf());
}

void canvas_handler::Booster(bool GetBoosted) {
    GetBoost = GetBoosted;
    ControlsSwitcher* cs = CS.get();
    if (!cs) return;
    setActive(cs->BoostParticle, GetBoost);
    cs->NosEffect(GetBoost);
}

void canvas_handler::BrakeParticleEffect() {
    ControlsSwitcher* cs = CS.get();
    if (!cs) return;
    if (SelectedFly && SelectedFly->activeSelf()) {
        setActive(cs->BrakeParticle, true);
    } else if (GameObject* truck = Player.get()) {
        if (auto* car = truck->getComponentInChildren<CarController>(true)) car->ResetBrakeInput = true;
    }
}

void canvas_handler::StartFuel() {
    if (UiImage* gauge = fill_Image.get()) gauge->setFillAmount(1);
    CountForFuel = 120;
    setActive(FuelPanel1, true);
    setActive(FuelPanel2, true);
    cancelInvoke("Timer_Start");
    invokeRepeating("Timer_Start", 1, 1);
}

// One second of driving burns one tick of the tank; only the driving display uses fuel.
void canvas_handler::Timer_Start() {
    if (!shown(GamePlay) || CountForFuel <= 0) return;
    --CountForFuel;
    if (UiImage* gauge = fill_Image.get()) gauge->setFillAmount(gauge->fillAmount() - 0.0084f);
}

void canvas_handler::setChaseCameraEnabled(bool on) {
    if (GameObject* cam = MainCamera.get())
        if (auto* chase = cam->getComponent<RCC_Camera>()) chase->setEnabled(on);
}

void canvas_handler::DroppedIntoWater() {
    startRoutine(RespawningStep());
}

Routine canvas_handler::RespawningStep() {
    setChaseCameraEnabled(false);
    StopCar();
    setActive(blackScreen, true);
    co_await WaitSeconds{1};
    ReSpawn();
    co_await WaitSeconds{1};
    setActive(blackScreen, false);
}

void canvas_handler::ReSpawn() {
    GameObject* truck = Player.get();
    if (!truck || Respawn_Objects.empty()) return;
    Vec3 at = truck->transform().position();
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < Respawn_Objects.size() && i < Dist.size(); ++i) {
        GameObject* point = Respawn_Objects[i].get();
        if (!point) continue;
        Dist[i] = glm::length(point->transform().position() - at);
        if (Dist[i] < bestDistance) {
            bestDistance = Dist[i];
            best = i;
        }
    }
    if (GameObject* point = Respawn_Objects[best].get())
        truck->transform().setPosition(point->transform().position());
    StartCar();
    setChaseCameraEnabled(true);
}

void canvas_handler::ResetCar() {
    clickSound();
    GameObject* truck = Player.get();
    if (!truck) return;
    Transform& tr = truck->transform();
    tr.setEulerAngles(Vec3(0, tr.eulerAngles().y + 10, 0));
    tr.setPosition(tr.position() + Vec3(0, 1, 0));
}

void canvas_handler::ResetBoot() {
    clickSound();
    GameObject* robot = fps_Object.get();
    GameObject* truck = Player.get();
    if (robot && truck) robot->transform().setPosition(truck->transform().position() + Vec3(0, 1, 0));
}
