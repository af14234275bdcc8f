/*
 * Burns a tank by a one-second repeating call and runs the round trip of an empty one. Timer_Start
 * counts CountForFuel down beside the gauge; the tick that finds it at 0 stops the truck and the
 * ticks, and a second later LaterOff raises the fuel-end screen. From there update refills the
 * gauge frame by frame until the button appears, and OnClickFuelFill puts back the count, the
 * truck and the ticks. The main and the extra tank share the one counter, with ExtraFueling
 * telling whose ticks it holds.
 */
#include "game/flow/Fuel.h"

#include <cmath>

#include "game/ads/AdmobManager.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/PlayerTruck.h"
#include "game/flow/SoundCaptions.h"
#include "game/flow/panels.h"
#include "game/hub/GameplayScene.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;
using panels::setActive;
using panels::setFill;

namespace {

void lowerFill(const Ref<UiImage>& bar, float by) {
    if (UiImage* b = bar.get()) b->setFillAmount(b->fillAmount() - by);
}

}  // namespace

void Fuel::describe(TypeInfo<Fuel>& t) {
    t.field("fill_Image", &Fuel::fill_Image)
        .field("fill_img_on_panel", &Fuel::fill_img_on_panel)
        .field("extraFuelFillImg", &Fuel::extraFuelFillImg)
        .field("fuelEndPanel", &Fuel::fuelEndPanel)
        .field("FuelFillButton", &Fuel::FuelFillButton)
        .field("FuelPanel1", &Fuel::FuelPanel1)
        .field("FuelPanel2", &Fuel::FuelPanel2)
        .field("VideoIconFor2xFuel", &Fuel::VideoIconFor2xFuel)
        .field("LowFuelSign", &Fuel::LowFuelSign)
        .field("FuelWarning", &Fuel::FuelWarning)
        .field("ExtraFueling", &Fuel::ExtraFueling)
        .field("CountForFuel", &Fuel::CountForFuel)
        .field("Fill_fuel_start", &Fuel::Fill_fuel_start)
        .op("StartFuel", &Fuel::StartFuel)
        .op("Timer_Start", &Fuel::Timer_Start)
        .op("LaterOff", &Fuel::LaterOff)
        .op("fillfuelComplete", &Fuel::fillfuelComplete)
        .op("OnClickFuelFill", &Fuel::OnClickFuelFill)
        .op("WatchVideoAdForFreeFuel", &Fuel::WatchVideoAdForFreeFuel)
        .op("RewardedFuel", &Fuel::RewardedFuel)
        .op("StopFuel", &Fuel::StopFuel)
        .op("RestoreFueling", &Fuel::RestoreFueling);
}

bool Fuel::emptyTankShown() const {
    return panels::shown(fuelEndPanel);
}

void Fuel::update() {
    if (Fill_fuel_start) refillStep();
    if (GameObject* sign = LowFuelSign.get()) {
        // Unscaled time keeps the sign blinking while the time scale is 0. At 12.3 s the remainder
        // is 0.3, below 0.65, so it is lit; at 12.8 s it is dark.
        const bool lit = low() && std::fmod(Time::unscaledTime(), kBlinkSeconds) < 0.65 * kBlinkSeconds;
        if (sign->activeSelf() != lit) sign->setActive(lit);
    }
}

// Every start replaces the running ticks: a refill or a mission's end that starts them while a
// tank's ticks still run would otherwise burn two ticks a second.
void Fuel::startTicks() {
    stopTicks();
    scene_.controller->invokeRepeating("Timer_Start", 1, 1);
}

void Fuel::stopTicks() {
    scene_.controller->cancelInvoke("Timer_Start");
}

void Fuel::StartFuel() {
    setFill(fill_Image, 1);
    CountForFuel = kTicksPerTank;
    setActive(FuelPanel1, true);
    setActive(FuelPanel2, true);
    startTicks();
}

// One second of driving burns one tick; the garage, the fuel-end screen and missions burn none.
void Fuel::Timer_Start() {
    if (!scene_.drivingDisplayShown()) return;
    if (ExtraFueling) {
        if (CountForFuel > 0) {
            --CountForFuel;
            lowerFill(extraFuelFillImg, kGaugePerTick);
        } else {
            // The extra tank is dry: the main tank, left full by the reward, takes over.
            ExtraFueling = false;
            setFill(extraFuelFillImg, 0);
            setActive(VideoIconFor2xFuel, true);
            // Refills the shared count for the main tank; this switching tick burns from neither
            // tank.
            CountForFuel = kTicksPerTank;
        }
        return;
    }
    if (CountForFuel > 0) {
        --CountForFuel;
        lowerFill(fill_Image, kGaugePerTick);
        // Equality, not <=, gives one warning per tank: the count passes 18 once, after 102 ticks,
        // with the gauge near 1 - 102 * 0.0084 = 0.14.
        if (CountForFuel == kLowTicks) {
            scene_.playOnce(FuelWarning);
            SoundCaptions::heard(SoundCaptions::Cue::FuelLow);
        }
        return;
    }
    truck_.setChaseCameraEnabled(false);
    stopTicks();
    truck_.StopCar();
    setFill(fill_Image, 0);
    setFill(fill_img_on_panel, 0);
    scene_.controller->invoke("LaterOff", 1);
}

void Fuel::LaterOff() {
    scene_.showDrivingDisplay(false);
    setActive(FuelFillButton, false);
    setActive(fuelEndPanel, true);
    Fill_fuel_start = true;
    if (AdmobManager::instance) AdmobManager::instance->ShowInterstitial();
}

void Fuel::refillStep() {
    UiImage* gauge = fill_Image.get();
    if (!gauge) return;
    // Scaled time: a frame of 0.02 s adds 0.004, and a time scale of 0 holds the refill still.
    gauge->setFillAmount(gauge->fillAmount() + Time::deltaTime() / kRefillSeconds);
    setFill(fill_img_on_panel, gauge->fillAmount());
    // Completion is an exact comparison, so it relies on the fill amount being held at 1 when a
    // step would pass it.
    if (gauge->fillAmount() == 1) fillfuelComplete();
}

void Fuel::fillfuelComplete() {
    setActive(FuelFillButton, true);
    Fill_fuel_start = false;
    scene_.playOnce(scene_.Bleep);
}

void Fuel::OnClickFuelFill() {
    scene_.clickSound();
    truck_.setChaseCameraEnabled(true);
    truck_.StartCar();
    scene_.showDrivingDisplay(true);
    setActive(fuelEndPanel, false);
    // The gauge is not set here, because refillStep has already brought it to 1 before the button
    // showed.
    CountForFuel = kTicksPerTank;
    startTicks();
    if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
}

void Fuel::WatchVideoAdForFreeFuel() {
    scene_.clickSound();
    if (ExtraFueling) return;
    // Marks the video as one for fuel; Garage::WatchVideoAdForFreeCar writes the same two keys the
    // other way round, so both are written together.
    StoredKeys::AdForFuel.write(1);
    StoredKeys::AdForCar.write(0);
    if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}

void Fuel::RewardedFuel() {
    setFill(extraFuelFillImg, 1);
    ExtraFueling = true;
    setFill(fill_Image, 1);
    CountForFuel = kTicksPerTank;
    setActive(VideoIconFor2xFuel, false);
    StoredKeys::TotalWatchedVideos.write(StoredKeys::TotalWatchedVideos.read() + 1);
}

void Fuel::StopFuel() {
    setActive(FuelPanel1, false);
    setActive(FuelPanel2, false);
    stopTicks();
}

// Unlike StartFuel, this leaves the count and the gauges as StopFuel left them, so a mission
// neither costs fuel nor gives any.
void Fuel::RestoreFueling() {
    setActive(FuelPanel1, true);
    setActive(FuelPanel2, true);
    startTicks();
}
