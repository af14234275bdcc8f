#include "game/flow/canvas_handler.h"

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
#include "game/flow/BindingsScreen.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/Tutorial.h"
#include "game/flow/panels.h"
#include "game/missions/EndWindowRewards.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"
#include "platform/ui/minimap.h"

using namespace engine;

canvas_handler* canvas_handler::instance = nullptr;

void canvas_handler::describe(TypeInfo<canvas_handler>& t) {
    t.field("Player", &canvas_handler::Player)
        .field("Player_to_creat", &canvas_handler::Player_to_creat)
        .required()
        .field("position_to_creat", &canvas_handler::position_to_creat)
        .field("CS", &canvas_handler::CS)
        .field("PlayerNo", &canvas_handler::PlayerNo)
        .field("MainCamera", &canvas_handler::MainCamera)
        .field("CameraOrbit", &canvas_handler::CameraOrbit)
        .field("CamSwitch", &canvas_handler::CamSwitch)
        .field("MiniMap", &canvas_handler::MiniMap)
        .field("MiniMapView", &canvas_handler::MiniMapView)
        .field("MiniMapDisplay", &canvas_handler::MiniMapDisplay)
        .field("Respawn_Objects", &canvas_handler::Respawn_Objects)
        .field("Dist", &canvas_handler::Dist)
        .field("robotButton", &canvas_handler::robotButton)
        .field("WingsNameString", &canvas_handler::WingsNameString)
        .field("WingNoText", &canvas_handler::WingNoText)
        .field("WingNameText", &canvas_handler::WingNameText)
        .field("mission_continue", &canvas_handler::mission_continue)
        .field("_tutorial", &canvas_handler::_tutorial)
        .field("_options", &canvas_handler::_options)
        .field("_focusHold", &canvas_handler::_focusHold)
        .field("_bindings", &canvas_handler::_bindings)
        .field("DummyCars", &canvas_handler::DummyCars)
        .field("PlayerToSelect", &canvas_handler::PlayerToSelect)
        .field("LockObj", &canvas_handler::LockObj)
        .field("LockImg", &canvas_handler::LockImg)
        .field("CancelWarning", &canvas_handler::CancelWarning)
        .field("PlayBtnGarage", &canvas_handler::PlayBtnGarage)
        .field("SelectPlayerBtn", &canvas_handler::SelectPlayerBtn)
        .field("VideoAdBtn", &canvas_handler::VideoAdBtn)
        .field("PriceTxt", &canvas_handler::PriceTxt)
        .field("PriceVideosText", &canvas_handler::PriceVideosText)
        .field("TotalVodesWatched", &canvas_handler::TotalVodesWatched)
        .field("VideosFillImg", &canvas_handler::VideosFillImg)
        .field("ValueForVideoFillBar", &canvas_handler::ValueForVideoFillBar)
        .field("CarNoText", &canvas_handler::CarNoText)
        .field("SpeedStat", &canvas_handler::SpeedStat)
        .field("EngineStat", &canvas_handler::EngineStat)
        .field("SteerStat", &canvas_handler::SteerStat)
        .field("SpeedStatImg", &canvas_handler::SpeedStatImg)
        .field("EngineStatImg", &canvas_handler::EngineStatImg)
        .field("SteerStatImg", &canvas_handler::SteerStatImg)
        .field("fps_Object", &canvas_handler::fps_Object)
        .field("freeCam", &canvas_handler::freeCam)
        .field("mobile_controls", &canvas_handler::mobile_controls)
        .field("joystick_controls", &canvas_handler::joystick_controls)
        .field("fire_man", &canvas_handler::fire_man)
        .field("in_out", &canvas_handler::in_out)
        .field("robotScreen", &canvas_handler::robotScreen)
        .field("CrossHair", &canvas_handler::CrossHair)
        .field("JoyStick", &canvas_handler::JoyStick)
        .field("water_Object", &canvas_handler::water_Object)
        .field("Aimed", &canvas_handler::Aimed)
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
        .field("FuelFillButton", &canvas_handler::FuelFillButton)
        .field("FuelPanel1", &canvas_handler::FuelPanel1)
        .field("FuelPanel2", &canvas_handler::FuelPanel2)
        .field("VideoIconFor2xFuel", &canvas_handler::VideoIconFor2xFuel)
        .field("SoundOnPng", &canvas_handler::SoundOnPng)
        .field("LeftControls", &canvas_handler::LeftControls)
        .field("RightControls", &canvas_handler::RightControls)
        .field("HealthBar", &canvas_handler::HealthBar)
        .field("BoosterBtn", &canvas_handler::BoosterBtn)
        .field("SelectedFly", &canvas_handler::SelectedFly)
        .field("TakeOffHint", &canvas_handler::TakeOffHint)
        .field("Source", &canvas_handler::Source)
        .field("MusicSource", &canvas_handler::MusicSource)
        .field("btn_click", &canvas_handler::btn_click)
        .field("PickupAudio", &canvas_handler::PickupAudio)
        .field("MessageBeep", &canvas_handler::MessageBeep)
        .field("SplashClip", &canvas_handler::SplashClip)
        .field("Bleep", &canvas_handler::Bleep)
        .field("CashText", &canvas_handler::CashText)
        .field("CashTextGamePlay", &canvas_handler::CashTextGamePlay)
        .field("BoostImg", &canvas_handler::BoostImg)
        .field("fill_Image", &canvas_handler::fill_Image)
        .field("fill_img_on_panel", &canvas_handler::fill_img_on_panel)
        .field("extraFuelFillImg", &canvas_handler::extraFuelFillImg)
        .field("HealthFillImg", &canvas_handler::HealthFillImg)
        .field("SpeedText", &canvas_handler::SpeedText)
        .field("AltitudeText", &canvas_handler::AltitudeText)
        .field("CoinBurst", &canvas_handler::CoinBurst)
        .field("MainMenuRegion", &canvas_handler::MainMenuRegion)
        .field("GetBoost", &canvas_handler::GetBoost)
        .field("ExtraFueling", &canvas_handler::ExtraFueling)
        .field("CountForFuel", &canvas_handler::CountForFuel)
        .field("Fill_fuel_start", &canvas_handler::Fill_fuel_start)
        .field("mission_Templates", &canvas_handler::mission_Templates)
        .field("Mission_description_string", &canvas_handler::Mission_description_string)
        .field("mission_Assign_panel", &canvas_handler::mission_Assign_panel)
        .field("Mission_des_text", &canvas_handler::Mission_des_text)
        .field("MissionEndWindow", &canvas_handler::MissionEndWindow)
        .field("MissionEndStatus", &canvas_handler::MissionEndStatus)
        .field("DriveTimeText", &canvas_handler::DriveTimeText)
        .field("RewardText", &canvas_handler::RewardText)
        .field("CoinsMC", &canvas_handler::CoinsMC)
        .field("InstructionText", &canvas_handler::InstructionText)
        .field("GarageBtn", &canvas_handler::GarageBtn)
        .field("fireBar", &canvas_handler::fireBar)
        .field("fire_bar_image", &canvas_handler::fire_bar_image)
        .field("DistCounter", &canvas_handler::DistCounter)
        .field("DistcounterText", &canvas_handler::DistcounterText)
        .field("DisplayImage", &canvas_handler::DisplayImage)
        .field("CurrentMissionNo", &canvas_handler::CurrentMissionNo)
        .field("RandomNumber", &canvas_handler::RandomNumber)
        .field("CurrentMission", &canvas_handler::CurrentMission)
        .field("CounterForMission", &canvas_handler::CounterForMission)
        .field("minutes", &canvas_handler::minutes)
        .field("seconds", &canvas_handler::seconds)
        .field("niceTime", &canvas_handler::niceTime)
        .field("fire_bool", &canvas_handler::fire_bool)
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
        .op("MainMenuToGarage", &canvas_handler::MainMenuToGarage)
        .op("OnClickGarage", &canvas_handler::OnClickGarage)
        .op("OnClickGaragetwo", &canvas_handler::OnClickGaragetwo)
        .op("OpenGarage", &canvas_handler::OpenGarage)
        .op("Next", &canvas_handler::Next)
        .op("Previous", &canvas_handler::Previous)
        .op("SelectPlayer", &canvas_handler::SelectPlayer)
        .op("WingsNext", &canvas_handler::WingsNext)
        .op("WingsPrev", &canvas_handler::WingsPrev)
        .op("WatchVideoAdForFreeCar", &canvas_handler::WatchVideoAdForFreeCar)
        .op("RewardForCar", &canvas_handler::RewardForCar)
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
        .op("StartTutorial", &canvas_handler::StartTutorial)
        .op("StartFuel", &canvas_handler::StartFuel)
        .op("Timer_Start", &canvas_handler::Timer_Start)
        .op("LaterOff", &canvas_handler::LaterOff)
        .op("fillfuelComplete", &canvas_handler::fillfuelComplete)
        .op("OnClickFuelFill", &canvas_handler::OnClickFuelFill)
        .op("WatchVideoAdForFreeFuel", &canvas_handler::WatchVideoAdForFreeFuel)
        .op("RewardedFuel", &canvas_handler::RewardedFuel)
        .op("StopFuel", &canvas_handler::StopFuel)
        .op("RestoreFueling", &canvas_handler::RestoreFueling)
        .op("DroppedIntoWater", &canvas_handler::DroppedIntoWater)
        .op("RespawningStep", &canvas_handler::RespawningStep)
        .op("ReSpawn", &canvas_handler::ReSpawn)
        .op("HealthDamageFnc", &canvas_handler::HealthDamageFnc)
        .op("ResetHealthBar", &canvas_handler::ResetHealthBar)
        .op("ResetCar", &canvas_handler::ResetCar)
        .op("ResetBoot", &canvas_handler::ResetBoot)
        .op("ExitVehicle", &canvas_handler::ExitVehicle)
        .op("CallRobot", &canvas_handler::CallRobot)
        .op("OffScreen", &canvas_handler::OffScreen)
        .op("AimStraight", &canvas_handler::AimStraight)
        .op("Shoot", &canvas_handler::Shoot)
        .op("fire_watre", &canvas_handler::fire_watre)
        .op("RandomMission", &canvas_handler::RandomMission)
        .op("Again", &canvas_handler::Again)
        .op("PlayerClosestMissionNO", &canvas_handler::PlayerClosestMissionNO)
        .op("Mission_Assign_Fn", &canvas_handler::Mission_Assign_Fn)
        .op("CloseMAssignPanel", &canvas_handler::CloseMAssignPanel)
        .op("GO", &canvas_handler::GO)
        .op("Abort", &canvas_handler::Abort)
        .op("Continue", &canvas_handler::Continue)
        .op("StartTimerForM", &canvas_handler::StartTimerForM)
        .op("Timer_StartForM", &canvas_handler::Timer_StartForM)
        .op("StopTimerForM", &canvas_handler::StopTimerForM)
        .op("ShowMessage", &canvas_handler::ShowMessage)
        .op("SetInstructionText", &canvas_handler::SetInstructionText)
        .op("DoubleCoins", &canvas_handler::DoubleCoins)
        .op("GetCoins", &canvas_handler::GetCoins)
        .op("RewardedCoins", &canvas_handler::RewardedCoins)
        .op("PickThings", &canvas_handler::PickThings)
        .op("GoAway", &canvas_handler::GoAway)
        .op("OpenOptions", &canvas_handler::OpenOptions)
        .op("CloseOptions", &canvas_handler::CloseOptions)
        .op("OptionsSound", &canvas_handler::OptionsSound)
        .op("MusicVolumeStep", &canvas_handler::MusicVolumeStep)
        .op("EffectsVolumeStep", &canvas_handler::EffectsVolumeStep)
        .op("SteeringStep", &canvas_handler::SteeringStep)
        .op("ToggleInvertPitch", &canvas_handler::ToggleInvertPitch)
        .op("ToggleAutoAccelerate", &canvas_handler::ToggleAutoAccelerate)
        .op("ControlsSizeStep", &canvas_handler::ControlsSizeStep)
        .op("ControlsOpacityStep", &canvas_handler::ControlsOpacityStep)
        .op("QualityStep", &canvas_handler::QualityStep)
        .op("LanguageStep", &canvas_handler::LanguageStep)
        .op("ToggleFrameRate", &canvas_handler::ToggleFrameRate)
        .op("ResumeAfterFocusLoss", &canvas_handler::ResumeAfterFocusLoss)
        .op("ToggleControlStyle", &canvas_handler::ToggleControlStyle)
        .op("ChooseControlStyle", &canvas_handler::ChooseControlStyle)
        .op("OpenBindings", &canvas_handler::OpenBindings)
        .op("CloseBindings", &canvas_handler::CloseBindings)
        .op("BindKey", &canvas_handler::BindKey)
        .op("BindPad", &canvas_handler::BindPad)
        .op("ResetBindings", &canvas_handler::ResetBindings);
}

void canvas_handler::awake() {
    instance = this;
    becomeCurrent();
    becomeMissionHub();
    Time::setTimeScale(1);
    Screen::setKeepAwake(true);
}

void canvas_handler::onDestroy() {
    if (instance == this) instance = nullptr;
    leave();
    leaveMissionHub();
}

void canvas_handler::start() {
    screens_.start();
    bindings_.start();
    options_.start();
}

void canvas_handler::update() {
    screens_.backKey();
    bindings_.update();
    options_.update();
    if (Fill_fuel_start) fuel_.refillStep();
    truck_.boosterMeterStep();
    robot_.fireKey();
    feedback_.update();
}

void canvas_handler::onApplicationFocus(bool focused) {
    screens_.onApplicationFocus(focused);
}

void canvas_handler::onApplicationPause(bool paused) {
    if (paused) onApplicationFocus(false);
}

void canvas_handler::showBoosterButton(bool shown) {
    if (GameObject* button = BoosterBtn.get()) button->setActive(shown);
}

void canvas_handler::showRobotButton(bool shown) {
    if (GameObject* button = robotButton.get()) button->setActive(shown);
}

bool canvas_handler::offerBlocked() const {
    using panels::shown;
    return shown(Pause_Panel) || shown(Quit_Panel) || shown(VehicleSelectionPanel) || shown(fuelEndPanel);
}

void canvas_handler::playSound(MissionHub::Sound sound) {
    AudioSource* s = Source.get();
    if (!s) return;
    switch (sound) {
        case MissionHub::Sound::Click:
            s->playOneShot(btn_click, 1);
            break;
        case MissionHub::Sound::Offer:
            s->playOneShot(PickupAudio, 1);
            break;
        case MissionHub::Sound::Message:
            s->playOneShot(MessageBeep, 1);
            break;
    }
}

namespace {
EndWindowRewards* endWindowRewards(const canvas_handler& ch) {
    return ch.MissionEndWindow ? ch.MissionEndWindow->getComponent<EndWindowRewards>() : nullptr;
}
}  // namespace

void canvas_handler::DoubleCoins() {
    screens_.clickSound();
    if (EndWindowRewards* r = endWindowRewards(*this)) r->DoubleCoins();
}

void canvas_handler::GetCoins() {
    screens_.clickSound();
    if (EndWindowRewards* r = endWindowRewards(*this)) r->GetCoins();
}

void canvas_handler::RewardedCoins() {
    if (EndWindowRewards* r = endWindowRewards(*this)) r->rewardWatched();
}

std::string canvas_handler::cashShown() const {
    UiText* label = CashTextGamePlay.get();
    return label ? label->text() : std::string();
}

void canvas_handler::showDrivingDisplay(bool shown) {
    panels::setActive(GamePlay, shown);
}

bool canvas_handler::tutorialShown() const {
    return _tutorial && _tutorial->gameObject().activeInHierarchy();
}

void canvas_handler::StartTutorial() {
    missions_.scheduleFirstOffer(Tutorial::startOnFirstPlay(_tutorial.get())
                                     ? MissionFlow::kFirstOfferDuringTutorial
                                     : MissionFlow::kFirstOfferDelay);
}

GameplayHub::RobotSwap canvas_handler::robotSwap() const {
    return RobotSwap{fps_Object.get(),        MainCamera.get(), freeCam.get(), mobile_controls.get(),
                     joystick_controls.get(), fire_man.get(),   in_out.get()};
}
