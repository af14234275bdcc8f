#pragma once
// The gameplay scene's controller: the one object the scene's buttons, delayed calls and automation
// scripts name. Its fields and operations below are that contract and keep their names; the logic
// lives in one class per concern, owned here, and each operation forwards to its owner in one line:
//
//   Screens      (flow)  menu, loading and play routine, pause, quit, home, back key, garage exit,
//                        coins shown, sound, music, mini-map, controls layout, store links
//   PlayerTruck  (flow)  creating the truck and handing it to cameras and mini-map; truck buttons
//   Fuel         (flow)  the fuel clock (StartFuel, Timer_Start)
//   Respawn      (flow)  water: black screen, nearest respawn point
//   RobotMode    (flow)  the robot on foot: swap sequence, aiming, the water cannon, the fire key
//   MissionFlow  (missions) offers, the mission clock, instruction box, end report and end window;
//                        the mission fields are MissionHub's, a base of this controller
//   Feedback     (flow)  speed and height shown, the take-off hint, the coin chime and burst
//   PlayerOptions (flow)  the options screen: volumes, steering, pitch, auto-accelerate, touch controls
//   FocusHold    (flow)  still and silent after losing focus off the driving display, until Continue
//   StoredKeys   (hub)   every stored key with its default; every store read and write goes through it
//   GameplayHub  (hub)   what trucks and cameras may ask of this controller (coins, water, booster and
//                        robot buttons, chase height, wing labels, the robot's aim and its swap);
//                        vehicle and cameras include only it
//
// The scene-facing fields (references bound by name from the scene, runtime flags that tests and
// scripts read) stay here; a concern reads and writes them through the controller it is given. A new
// concern (garage, tutorial, missions, ads) is a class in its folder, a member here, and one line per
// operation in describe().
#include <string>
#include <vector>

#include "game/flow/Feedback.h"
#include "game/flow/FocusHold.h"
#include "game/flow/Fuel.h"
#include "game/flow/Garage.h"
#include "game/flow/KeyBindings.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/PlayerTruck.h"
#include "game/flow/Respawn.h"
#include "game/flow/RobotMode.h"
#include "game/flow/Screens.h"
#include "game/hub/GameplayHub.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionHub.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
class UiText;
class UiImage;
class RawImage;
class ParticleSystem;
class Minimap;
class AnimatedLabel;
}  // namespace engine
class ControlsSwitcher;
class CameraSwitch;
class CamRotateAround;
class Tutorial;
class BindingsScreen;
class OptionsScreen;

class canvas_handler : public GameplayHub, public MissionHub {
public:
    static canvas_handler* instance;

    static void describe(engine::TypeInfo<canvas_handler>& t);

    // Truck and world.
    engine::Ref<engine::GameObject> Player;
    std::vector<engine::Ref<engine::GameObject>> Player_to_creat;  // truck templates by truck number
    engine::Ref<engine::GameObject> position_to_creat;             // spawn marker
    engine::Ref<ControlsSwitcher> CS;
    int PlayerNo = 0;
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<CamRotateAround> CameraOrbit;  // the driving camera's touch orbit
    engine::Ref<CameraSwitch> CamSwitch;
    engine::Ref<engine::GameObject> MiniMap;
    engine::Ref<engine::Minimap> MiniMapView;      // follows the truck
    engine::Ref<engine::RawImage> MiniMapDisplay;  // the map's picture, hidden while paused
    std::vector<engine::Ref<engine::GameObject>> Respawn_Objects;
    std::vector<float> Dist = std::vector<float>(6, 0.0f);
    engine::Ref<engine::GameObject> robotButton;
    std::vector<std::string> WingsNameString;
    engine::Ref<engine::UiText> WingNoText;
    engine::Ref<engine::UiText> WingNameText;
    engine::Ref<Tutorial> _tutorial;             // the garage stays shut while its object is shown
    engine::Ref<OptionsScreen> _options;         // the options screen, shown over the menu or the pause card
    engine::Ref<engine::GameObject> _focusHold;  // "PAUSED" over any screen after losing focus
    engine::Ref<BindingsScreen> _bindings;       // its keyboard and gamepad card

    // Garage: one model per truck number (their count is the number of trucks), and its screen.
    std::vector<engine::Ref<engine::GameObject>> DummyCars;
    int PlayerToSelect = 0;  // the truck shown in the garage
    engine::Ref<engine::GameObject> LockObj;
    engine::Ref<engine::GameObject> LockImg;
    engine::Ref<engine::GameObject> CancelWarning;
    engine::Ref<engine::GameObject> PlayBtnGarage;
    engine::Ref<engine::GameObject> SelectPlayerBtn;
    engine::Ref<engine::GameObject> VideoAdBtn;
    engine::Ref<engine::AnimatedLabel> PriceTxt;  // the garage's message line
    engine::Ref<engine::UiText> PriceVideosText;
    engine::Ref<engine::UiText> TotalVodesWatched;
    engine::Ref<engine::UiImage> VideosFillImg;
    float ValueForVideoFillBar = 0;
    engine::Ref<engine::UiText> CarNoText;
    engine::Ref<engine::UiText> SpeedStat;
    engine::Ref<engine::UiText> EngineStat;
    engine::Ref<engine::UiText> SteerStat;
    engine::Ref<engine::UiImage> SpeedStatImg;
    engine::Ref<engine::UiImage> EngineStatImg;
    engine::Ref<engine::UiImage> SteerStatImg;

    // The robot on foot and the objects the swap shows and hides.
    engine::Ref<engine::GameObject> fps_Object;         // the robot
    engine::Ref<engine::GameObject> freeCam;            // its camera rig
    engine::Ref<engine::GameObject> mobile_controls;    // driving controls
    engine::Ref<engine::GameObject> joystick_controls;  // the robot's controls
    engine::Ref<engine::GameObject> fire_man;           // shown while driving
    engine::Ref<engine::GameObject> in_out;             // shown while the robot is out
    engine::Ref<engine::GameObject> robotScreen;        // the transition screen of a swap
    engine::Ref<engine::GameObject> CrossHair;
    engine::Ref<engine::GameObject> JoyStick;      // the robot's movement stick
    engine::Ref<engine::GameObject> water_Object;  // the water jet's particle system
    bool Aimed = false;                            // aiming or spraying

    // Panels.
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::GameObject> GamePlay;
    engine::Ref<engine::GameObject> VehicleSelectionPanel;
    engine::Ref<engine::GameObject> GarageObj;
    engine::Ref<engine::GameObject> Pause_Panel;
    engine::Ref<engine::GameObject> Quit_Panel;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> loading_advert_panel;
    engine::Ref<engine::GameObject> blackScreen;
    engine::Ref<engine::GameObject> fuelEndPanel;
    engine::Ref<engine::GameObject> FuelFillButton;  // on the fuel-end screen, shown once the gauge is full
    engine::Ref<engine::GameObject> FuelPanel1;
    engine::Ref<engine::GameObject> FuelPanel2;
    engine::Ref<engine::GameObject> VideoIconFor2xFuel;
    engine::Ref<engine::GameObject> SoundOnPng;
    engine::Ref<engine::GameObject> LeftControls;
    engine::Ref<engine::GameObject> RightControls;
    engine::Ref<engine::GameObject> HealthBar;
    engine::Ref<engine::GameObject> BoosterBtn;
    engine::Ref<engine::GameObject> SelectedFly;
    engine::Ref<engine::GameObject> TakeOffHint;  // shown while the wings are out below take-off speed

    // Audio.
    engine::Ref<engine::AudioSource> Source;
    engine::Ref<engine::AudioSource> MusicSource;
    std::string btn_click = "click";  // clip names
    std::string PickupAudio = "pickup";
    std::string MessageBeep = "beep";
    std::string Bleep = "refill";
    std::string SplashClip = "splash";  // under the drowned truck's cover

    // Texts and bars.
    engine::Ref<engine::UiText> CashText;
    engine::Ref<engine::UiText> CashTextGamePlay;
    engine::Ref<engine::UiImage> BoostImg;
    engine::Ref<engine::UiImage> fill_Image;
    engine::Ref<engine::UiImage> fill_img_on_panel;
    engine::Ref<engine::UiImage> extraFuelFillImg;
    engine::Ref<engine::UiImage> HealthFillImg;
    engine::Ref<engine::UiText> SpeedText;
    engine::Ref<engine::UiText> AltitudeText;       // empty on the wheels
    engine::Ref<engine::ParticleSystem> CoinBurst;  // played where a coin was picked up

    // Runtime flags.
    bool MainMenuRegion = false;
    bool GetBoost = false;
    bool ExtraFueling = false;
    int CountForFuel = 120;
    bool Fill_fuel_start = false;

    // Store links: the store's web host and the developer's name there.
    std::string StoreHost = "https://play.google.com";
    std::string DeveloperName = "Zandolo";

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    void UpdateCash(int amount) { screens_.UpdateCash(amount); }
    void Sound() { screens_.Sound(); }
    void SetSound() { screens_.SetSound(); }
    void Pause_Resume() { screens_.Pause_Resume(); }
    void Quit() { screens_.Quit(); }
    void Quit_Yes() { screens_.Quit_Yes(); }
    void Home() { screens_.Home(); }
    void Play() { screens_.Play(); }
    engine::Routine PlayStep() { return screens_.PlayStep(); }
    void CloseGarage() { screens_.CloseGarage(); }
    void ShowMiniMap() { screens_.ShowMiniMap(); }
    void HideMiniMap() { screens_.HideMiniMap(); }
    void ControlsSetting(bool Left) { screens_.ControlsSetting(Left); }
    void MusicPlay(const std::string& clip, float volume) { screens_.MusicPlay(clip, volume); }
    void Beep_sound() { screens_.Beep_sound(); }
    void Black_screen_off() { screens_.Black_screen_off(); }
    void RateUs() { screens_.RateUs(); }
    void MoreGames() { screens_.MoreGames(); }

    void MainMenuToGarage() { garage_.MainMenuToGarage(); }
    void OnClickGarage() { garage_.OnClickGarage(); }
    void OnClickGaragetwo() { garage_.OnClickGaragetwo(); }
    void GarageToMainMenu() { garage_.GarageToMainMenu(); }
    void OpenGarage(int No) { garage_.OpenGarage(No); }
    void Next() { garage_.Next(); }
    void Previous() { garage_.Previous(); }
    void SelectPlayer() { garage_.SelectPlayer(); }
    void WingsNext() { garage_.WingsNext(); }
    void WingsPrev() { garage_.WingsPrev(); }
    void WatchVideoAdForFreeCar() { garage_.WatchVideoAdForFreeCar(); }
    void RewardForCar() { garage_.RewardForCar(); }

    void CreatePlayer() { truck_.CreatePlayer(); }
    void StartCar() { truck_.StartCar(); }
    void StopCar() { truck_.StopCar(); }
    void Fly() { truck_.Fly(); }
    void Booster(bool GetBoosted) { truck_.Booster(GetBoosted); }
    void BrakeParticleEffect() { truck_.BrakeParticleEffect(); }
    void ResetCar() { truck_.ResetCar(); }
    void ResetBoot() { truck_.ResetBoot(); }

    // The first play's tutorial, or straight to the first mission offer on later plays.
    void StartTutorial();

    void StartFuel() { fuel_.StartFuel(); }
    void Timer_Start() { fuel_.Timer_Start(); }
    void LaterOff() { fuel_.LaterOff(); }
    void fillfuelComplete() { fuel_.fillfuelComplete(); }
    void OnClickFuelFill() { fuel_.OnClickFuelFill(); }
    void WatchVideoAdForFreeFuel() { fuel_.WatchVideoAdForFreeFuel(); }
    void RewardedFuel() { fuel_.RewardedFuel(); }
    void StopFuel() { fuel_.StopFuel(); }
    void RestoreFueling() { fuel_.RestoreFueling(); }

    void RandomMission() { missions_.RandomMission(); }
    void Again() { missions_.Again(); }
    int PlayerClosestMissionNO() { return missions_.PlayerClosestMissionNO(); }
    void Mission_Assign_Fn(int i) { missions_.Mission_Assign_Fn(i); }
    void CloseMAssignPanel() { missions_.CloseMAssignPanel(); }
    void GO() { missions_.GO(); }
    void Abort() { missions_.Abort(); }
    void Continue() { missions_.Continue(); }
    void StartTimerForM() { missions_.StartTimerForM(); }
    void Timer_StartForM() { missions_.Timer_StartForM(); }
    void StopTimerForM() { missions_.StopTimerForM(); }
    void ShowMessage(const std::string& Message) override { missions_.ShowMessage(Message); }
    engine::Routine SetInstructionText(std::string message) {
        return missions_.SetInstructionText(std::move(message));
    }
    void MissionEnd(bool Complete, float WaitForSecond, const std::string& Title) override {
        missions_.MissionEnd(Complete, WaitForSecond, Title);
    }
    // The end window's two offers do nothing yet: the reward is paid when the window opens.
    // The end window's video offers, paid by its EndWindowRewards; the reward of a watched video
    // comes back through RewardedCoins.
    void DoubleCoins();
    void GetCoins();
    void RewardedCoins();
    void PickThings() override { missions_.PickThings(); }
    void GoAway() override { missions_.GoAway(); }

    void DroppedIntoWater() { respawn_.DroppedIntoWater(); }
    engine::Routine RespawningStep() { return respawn_.RespawningStep(); }
    void ReSpawn() { respawn_.ReSpawn(); }
    // Scene events pass one argument, so the unused mission status is not taken.
    void HealthDamageFnc(float Damage) { respawn_.HealthDamageFnc(Damage); }
    void ResetHealthBar(bool active) { respawn_.ResetHealthBar(active); }

    void ExitVehicle() { robot_.ExitVehicle(); }
    void CallRobot() { robot_.CallRobot(); }
    void OffScreen() { robot_.OffScreen(); }
    void AimStraight() { robot_.AimStraight(); }
    void Shoot(bool status) { robot_.Shoot(status); }
    void fire_watre() { robot_.fire_watre(); }
    void OpenOptions() { options_.OpenOptions(); }
    void CloseOptions() { options_.CloseOptions(); }
    void OptionsSound() { options_.OptionsSound(); }
    void MusicVolumeStep(int steps) { options_.MusicVolumeStep(steps); }
    void EffectsVolumeStep(int steps) { options_.EffectsVolumeStep(steps); }
    void SteeringStep(int steps) { options_.SteeringStep(steps); }
    void ToggleInvertPitch() { options_.ToggleInvertPitch(); }
    void ToggleAutoAccelerate() { options_.ToggleAutoAccelerate(); }
    void ControlsSizeStep(int steps) { options_.ControlsSizeStep(steps); }
    void ControlsOpacityStep(int steps) { options_.ControlsOpacityStep(steps); }
    void QualityStep(int steps) { options_.QualityStep(steps); }
    void LanguageStep(int steps) { options_.LanguageStep(steps); }
    void ToggleFrameRate() { options_.ToggleFrameRate(); }
    void ResumeAfterFocusLoss() { focusHold_.ResumeAfterFocusLoss(); }
    void ToggleControlStyle() { options_.ToggleControlStyle(); }
    void ChooseControlStyle(int style) { options_.ChooseControlStyle(style); }
    void OpenBindings() { bindings_.OpenBindings(); }
    void CloseBindings() { bindings_.CloseBindings(); }
    void BindKey(int row) { bindings_.BindKey(row); }
    void BindPad(int row) { bindings_.BindPad(row); }
    void ResetBindings() { bindings_.ResetBindings(); }

    std::string storeAddress(const std::string& path, const std::string& id) const {
        return screens_.storeAddress(path, id);
    }

    Screens& screens() { return screens_; }
    PlayerTruck& truck() { return truck_; }
    Garage& garage() { return garage_; }
    MissionFlow& missions() { return missions_; }
    PlayerOptions& options() { return options_; }
    FocusHold& focusHold() { return focusHold_; }
    KeyBindings& bindings() { return bindings_; }
    bool tutorialShown() const;

    // What trucks and cameras ask of the controller.
    engine::GameObject* player() const override { return Player.get(); }
    void payCoins(int amount) override { UpdateCash(amount); }
    void coinPickedUp(const engine::Vec3& where) override { feedback_.coinPickedUp(where); }
    void playClick() override { screens_.clickSound(); }
    bool extraFuelRunning() const override { return ExtraFueling; }
    void truckFellIntoWater() override { DroppedIntoWater(); }
    void showBoosterButton(bool shown) override;
    void showRobotButton(bool shown) override;
    void setChaseHeight(float metres) override { truck_.setChaseHeight(metres); }
    engine::UiText* wingNumberLabel() const override { return WingNoText.get(); }
    engine::UiText* wingNameLabel() const override { return WingNameText.get(); }
    const std::vector<std::string>& wingNames() const override { return WingsNameString; }
    bool robotAimed() const override { return Aimed; }
    RobotSwap robotSwap() const override;
    void stopTruck() override { StopCar(); }
    void startTruck() override { StartCar(); }

    // What the missions ask of the controller.
    engine::Component& missionController() override { return *this; }
    engine::GameObject* missionTruck() const override { return Player.get(); }
    engine::GameObject* robotOnFoot() const override {
        return fps_Object && fps_Object->activeInHierarchy() ? fps_Object.get() : nullptr;
    }
    engine::GameObject* drivingCamera() const override { return MainCamera.get(); }
    bool offerBlocked() const override;
    void playSound(MissionHub::Sound sound) override;
    void payReward(int coins) override { UpdateCash(coins); }
    std::string cashShown() const override;
    void showMissionMap(bool shown) override { shown ? ShowMiniMap() : HideMiniMap(); }
    void suspendFuel(bool suspended) override { suspended ? StopFuel() : RestoreFueling(); }
    void showDrivingDisplay(bool shown) override;
    void robotBackIntoTruck() override { robot_.backIntoTruck(); }
    engine::GameObject* advertLoadingPanel() const override { return loading_advert_panel.get(); }

private:
    Screens screens_{*this};
    PlayerTruck truck_{*this};
    Fuel fuel_{*this};
    Respawn respawn_{*this};
    Garage garage_{*this};
    RobotMode robot_{*this};
    MissionFlow missions_{*this};
    Feedback feedback_{*this};
    PlayerOptions options_{*this};
    FocusHold focusHold_{*this};
    KeyBindings bindings_{*this};
};
