#include "game/flow/Fuel.h"

#include "game/ads/AdmobManager.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

using namespace engine;
using panels::setActive;
using panels::setFill;

namespace {

void lowerFill(const Ref<UiImage>& bar, float by) {
    if (UiImage* b = bar.get()) b->setFillAmount(b->fillAmount() - by);
}

}  // namespace

// Every start replaces the running ticks: a refill or a mission's end that starts them while a
// tank's ticks still run would otherwise burn two ticks a second.
void Fuel::startTicks() {
    stopTicks();
    hub_.invokeRepeating("Timer_Start", 1, 1);
}

void Fuel::stopTicks() {
    hub_.cancelInvoke("Timer_Start");
}

void Fuel::StartFuel() {
    setFill(hub_.fill_Image, 1);
    hub_.CountForFuel = kTicksPerTank;
    setActive(hub_.FuelPanel1, true);
    setActive(hub_.FuelPanel2, true);
    startTicks();
}

// One second of driving burns one tick; the garage, the fuel-end screen and missions burn none.
void Fuel::Timer_Start() {
    if (!panels::shown(hub_.GamePlay)) return;
    if (hub_.ExtraFueling) {
        if (hub_.CountForFuel > 0) {
            --hub_.CountForFuel;
            lowerFill(hub_.extraFuelFillImg, kGaugePerTick);
        } else {
            // The extra tank is dry: the main tank, left full by the reward, takes over.
            hub_.ExtraFueling = false;
            setFill(hub_.extraFuelFillImg, 0);
            setActive(hub_.VideoIconFor2xFuel, true);
            hub_.CountForFuel = kTicksPerTank;
        }
        return;
    }
    if (hub_.CountForFuel > 0) {
        --hub_.CountForFuel;
        lowerFill(hub_.fill_Image, kGaugePerTick);
        return;
    }
    hub_.truck().setChaseCameraEnabled(false);
    stopTicks();
    hub_.StopCar();
    setFill(hub_.fill_Image, 0);
    setFill(hub_.fill_img_on_panel, 0);
    hub_.invoke("LaterOff", 1);
}

void Fuel::LaterOff() {
    setActive(hub_.GamePlay, false);
    setActive(hub_.FuelFillButton, false);
    setActive(hub_.fuelEndPanel, true);
    hub_.Fill_fuel_start = true;
    if (AdmobManager::instance) AdmobManager::instance->ShowInterstitial();
}

void Fuel::refillStep() {
    UiImage* gauge = hub_.fill_Image.get();
    if (!gauge) return;
    gauge->setFillAmount(gauge->fillAmount() + Time::deltaTime() / kRefillSeconds);
    setFill(hub_.fill_img_on_panel, gauge->fillAmount());
    if (gauge->fillAmount() == 1) fillfuelComplete();
}

void Fuel::fillfuelComplete() {
    setActive(hub_.FuelFillButton, true);
    hub_.Fill_fuel_start = false;
    if (AudioSource* s = hub_.Source.get()) s->playOneShot(hub_.Bleep, 1);
}

void Fuel::OnClickFuelFill() {
    hub_.screens().clickSound();
    hub_.truck().setChaseCameraEnabled(true);
    hub_.StartCar();
    setActive(hub_.GamePlay, true);
    setActive(hub_.fuelEndPanel, false);
    hub_.CountForFuel = kTicksPerTank;
    startTicks();
    if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
}

void Fuel::WatchVideoAdForFreeFuel() {
    hub_.screens().clickSound();
    if (hub_.ExtraFueling) return;
    StoredKeys::AdForFuel.write(1);
    StoredKeys::AdForCar.write(0);
    if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}

void Fuel::RewardedFuel() {
    setFill(hub_.extraFuelFillImg, 1);
    hub_.ExtraFueling = true;
    setFill(hub_.fill_Image, 1);
    hub_.CountForFuel = kTicksPerTank;
    setActive(hub_.VideoIconFor2xFuel, false);
    StoredKeys::TotalWatchedVideos.write(StoredKeys::TotalWatchedVideos.read() + 1);
}

void Fuel::StopFuel() {
    setActive(hub_.FuelPanel1, false);
    setActive(hub_.FuelPanel2, false);
    stopTicks();
}

void Fuel::RestoreFueling() {
    setActive(hub_.FuelPanel1, true);
    setActive(hub_.FuelPanel2, true);
    startTicks();
}
