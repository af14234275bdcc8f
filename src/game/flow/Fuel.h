#pragma once
// The fuel of free driving: a 120-tick tank burnt one tick a second while the driving display shows,
// the stop on an empty tank and the fuel-end screen that refills the gauge, the extra tank a rewarded
// video gives, and the pause of it all while a mission runs. With kLowTicks left in the main tank a
// warning sounds once, with its caption, and a warning sign blinks on the gauge while the tank stays
// that low, so a low tank does not show by the gauge's red alone.
#include <string>

#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine
struct GameplayScene;
class PlayerTruck;

class Fuel {
public:
    static constexpr int kTicksPerTank = 120;        // ticks of a full tank, one burnt per second
    static constexpr float kGaugePerTick = 0.0084f;  // gauge fraction a tick lowers; 120 ticks empty it
    static constexpr float kRefillSeconds = 5;       // s for the fuel-end screen to refill the gauge
    static constexpr int kLowTicks = 18;             // ticks left when the gauge has turned red (15 %)
    static constexpr float kBlinkSeconds = 1;        // the warning sign's blink: lit for 0.65 of it

    Fuel(GameplayScene& scene, PlayerTruck& truck) : scene_(scene), truck_(truck) {}
    static void describe(engine::TypeInfo<Fuel>& t);

    engine::Ref<engine::UiImage> fill_Image;         // the driving display's gauge
    engine::Ref<engine::UiImage> fill_img_on_panel;  // the fuel-end screen's gauge
    engine::Ref<engine::UiImage> extraFuelFillImg;   // the rewarded extra tank
    engine::Ref<engine::GameObject> fuelEndPanel;
    engine::Ref<engine::GameObject> FuelFillButton;  // on the fuel-end screen, shown once the gauge is full
    engine::Ref<engine::GameObject> FuelPanel1;
    engine::Ref<engine::GameObject> FuelPanel2;
    engine::Ref<engine::GameObject> VideoIconFor2xFuel;
    engine::Ref<engine::GameObject> LowFuelSign;  // on the gauge, blinking while the tank is low
    std::string FuelWarning = "fuel_warning";     // the clip of the low-tank warning
    int CountForFuel = kTicksPerTank;             // ticks left in the tank being burnt
    bool ExtraFueling = false;                    // the rewarded extra tank burns first
    bool Fill_fuel_start = false;                 // the fuel-end screen is refilling the gauge

    // Each frame.
    void update();
    bool emptyTankShown() const;  // the fuel-end screen is up
    bool low() const { return !ExtraFueling && CountForFuel <= kLowTicks; }

    void StartFuel();
    void Timer_Start();
    void LaterOff();
    void fillfuelComplete();
    void OnClickFuelFill();
    void WatchVideoAdForFreeFuel();
    void RewardedFuel();
    void StopFuel();
    void RestoreFueling();

private:
    void refillStep();  // while the fuel-end screen refills the gauge
    void startTicks();
    void stopTicks();

    GameplayScene& scene_;
    PlayerTruck& truck_;
};
