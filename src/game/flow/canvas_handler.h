#pragma once
// The gameplay scene's controller: its panels and the flow between them (main menu, loading,
// driving, pause, quit), the coin display, the sound master switch, the mini-map, the back key, the
// creation of the player's truck and the references through which others reach the truck, the
// cameras and the robot. The scene's buttons call its operations; others reach it through instance.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
class UiText;
class UiImage;
}  // namespace engine
class ControlsSwitcher;
class CameraSwitch;

class canvas_handler : public engine::Component {
public:
    static canvas_handler* instance;
    static int fire_value;

    static void describe(engine::TypeInfo<canvas_handler>& t);

    // Truck and world.
    engine::Ref<engine::GameObject> Player;
    std::vector<engine::Ref<engine::GameObject>> Player_to_creat;  // truck templates by truck number
    engine::Ref<engine::GameObject> position_to_creat;             // spawn marker
    engine::Ref<ControlsSwitcher> CS;
    int PlayerNo = 0;
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<CameraSwitch> CamSwitch;
    engine::Ref<engine::GameObject> MiniMap;
    std::vector<engine::Ref<engine::GameObject>> Respawn_Objects;
    std::vector<float> Dist = std::vector<float>(6, 0.0f);
    engine::Ref<engine::GameObject> fps_Object;  // the robot on foot
    engine::Ref<engine::GameObject> robotButton;
    std::vector<std::string> WingsNameString;
    engine::Ref<engine::UiText> WingNoText;
    engine::Ref<engine::UiText> WingNameText;
    bool mission_continue = false;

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
    engine::Ref<engine::GameObject> FuelPanel1;
    engine::Ref<engine::GameObject> FuelPanel2;
    engine::Ref<engine::GameObject> VideoIconFor2xFuel;
    engine::Ref<engine::GameObject> SoundOnPng;
    engine::Ref<engine::GameObject> LeftControls;
    engine::Ref<engine::GameObject> RightControls;
    engine::Ref<engine::GameObject> HealthBar;
    engine::Ref<engine::GameObject> BoosterBtn;
    engine::Ref<engine::GameObject> SelectedFly;

    // Audio.
    engine::Ref<engine::AudioSource> Source;
    engine::Ref<engine::AudioSource> MusicSource;
    std::string btn_click = "click";  // clip names
    std::string PickupAudio = "pickup";
    std::string MessageBeep = "beep";
    std::string Bleep = "refill";

    // Texts and bars.
    engine::Ref<engine::UiText> CashText;
    engine::Ref<engine::UiText> CashTextGamePlay;
    engine::Ref<engine::UiImage> BoostImg;
    engine::Ref<engine::UiImage> fill_Image;
    engine::Ref<engine::UiImage> fill_img_on_panel;
    engine::Ref<engine::UiImage> extraFuelFillImg;
    engine::Ref<engine::UiImage> HealthFillImg;

    // Runtime flags.
    bool MainMenuRegion = false;
    bool GetBoost = false;
    bool ExtraFueling = false;
    int CountForFuel = 120;
    bool Fill_fuel_start = false;

    // Store links: the store's web host and the developer's name there.
    std::string StoreHost = "https://play.google.com";
    std::string DeveloperName = "Zandolo";
    static constexpr const char* kPackageId = "com.Zandolo.Emberlift";

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    void UpdateCash(int amount);
    void Sound();
    void SetSound();
    void Pause_Resume();
    void Quit();
    void Quit_Yes();
    void Home();
    void Play();
    engine::Routine PlayStep();
    void CreatePlayer();
    void CloseGarage();
    void GarageToMainMenu();
    void ShowMiniMap();
    void HideMiniMap();
    void ControlsSetting(bool Left);
    void MusicPlay(const std::string& clip, float volume);
    void Beep_sound();
    void Black_screen_off();
    void RateUs();
    void MoreGames();

    // Truck buttons.
    void StartCar();
    void StopCar();
    void Fly();
    void Booster(bool GetBoosted);
    void BrakeParticleEffect();

    // Fuel, as far as the driving display needs it.
    void StartFuel();
    void Timer_Start();

    // Water and recovery.
    void DroppedIntoWater();
    engine::Routine RespawningStep();
    void ReSpawn();
    void ResetCar();
    void ResetBoot();

    // The address a store link opens; empty when the host is not an http or https address.
    std::string storeAddress(const std::string& path, const std::string& id) const;

private:
    void clickSound();
    void boosterMeterStep();
    void setChaseCameraEnabled(bool on);
};
