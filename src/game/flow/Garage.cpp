#include "game/flow/Garage.h"

#include "game/ads/AdmobManager.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/canvas_handler.h"
#include "game/flow/garage_rules.h"
#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/WingsData.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/ui/animated_label.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"

using namespace engine;
using panels::setActive;
using panels::setFill;
using panels::setText;

namespace {

void animate(const Ref<AnimatedLabel>& label, std::string text) {
    if (AnimatedLabel* l = label.get()) l->setText(std::move(text));
}

void showFigure(const Ref<UiText>& label, const Ref<UiImage>& bar, garage::Figure f) {
    setText(label, std::to_string(f.value));
    setFill(bar, f.fill);
}

}  // namespace

int Garage::truckCount() const {
    return static_cast<int>(hub_.DummyCars.size());
}

void Garage::showModel(int truck, bool on) {
    if (truck < 0 || truck >= truckCount()) return;
    setActive(hub_.DummyCars[truck], on);
}

void Garage::MainMenuToGarage() {
    hub_.screens().clickSound();
    setActive(hub_.MainMenuPanel, false);
    OnClickGarage();
    setActive(hub_.scene().MainCamera, false);
    if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
}

void Garage::OnClickGarage() {
    hub_.screens().clickSound();
    if (hub_.tutorialShown()) return;
    setActive(hub_.scene().MainCamera, false);
    OpenGarage(hub_.PlayerToSelect);
}

void Garage::OnClickGaragetwo() {
    hub_.screens().clickSound();
    if (hub_.tutorialShown()) return;
    setActive(hub_.scene().MainCamera, false);
    OpenGarage(hub_.PlayerToSelect);
    GameObject* truck = hub_.scene().Player.get();
    const bool flying = hub_.scene().CS && hub_.scene().CS->IsFly;
    // The engine sound stays off while the garage is open; CloseGarage switches the noted one back on.
    if (flying) {
        if (auto* audio = truck ? truck->getComponentInChildren<AeroplaneAudio>(true) : nullptr) {
            audio->MuteSound();
            audio->setEnabled(false);
        }
    } else if (auto* audio = truck ? truck->getComponentInChildren<CarAudio>(true) : nullptr) {
        audio->MuteSound();
        audio->setEnabled(false);
    }
    StoredKeys::aero.write(flying ? 1 : 0);
    StoredKeys::bike.write(flying ? 0 : 1);
}

// The garage's Back, as button or back key: to the menu it was opened from, or back to the road
// with the same truck (a new one would come with a full tank).
void Garage::GarageToMainMenu() {
    hub_.screens().clickSound();
    if (!hub_.MainMenuRegion) {
        hub_.CloseGarage();
        return;
    }
    setActive(hub_.scene().MainCamera, true);
    setActive(hub_.MainMenuPanel, true);
    setActive(hub_.VehicleSelectionPanel, false);
    setActive(hub_.GarageObj, false);
}

void Garage::OpenGarage(int No) {
    hub_.StopCar();
    showModel(hub_.PlayerToSelect, true);
    setActive(hub_.LockImg, false);
    setText(hub_.CarNoText, std::to_string(No + 1));
    showFigure(hub_.SpeedStat, hub_.SpeedStatImg, garage::speed(No));
    showFigure(hub_.EngineStat, hub_.EngineStatImg, garage::engine(No));
    showFigure(hub_.SteerStat, hub_.SteerStatImg, garage::steering(No));
    const int videos = StoredKeys::TotalWatchedVideos.read();
    const bool locked = garage::locked(No, StoredKeys::Cash.read(), videos);
    setActive(hub_.LockObj, locked);
    setActive(hub_.GarageObj, true);
    setActive(hub_.VehicleSelectionPanel, true);
    setActive(hub_.scene().GamePlay, false);
    if (locked) {
        setActive(hub_.CancelWarning, false);
        setActive(hub_.LockImg, true);
        animate(hub_.PriceTxt, garage::priceText(No));
        setActive(hub_.PlayBtnGarage, false);
        setActive(hub_.SelectPlayerBtn, false);
        setActive(hub_.VideoAdBtn, true);
        setText(hub_.PriceVideosText, garage::videosText(No));
        setText(hub_.TotalVodesWatched, garage::videosWatchedText(videos, No));
        hub_.ValueForVideoFillBar = 1.0f / static_cast<float>(No);
        setFill(hub_.VideosFillImg, hub_.ValueForVideoFillBar * static_cast<float>(videos) * 0.1f);
    } else {
        setActive(hub_.PlayBtnGarage, true);
        setActive(hub_.VideoAdBtn, false);
        setActive(hub_.SelectPlayerBtn, true);
        animate(hub_.PriceTxt, "hit select button");
    }
}

// One truck on or back, wrapping round at either end.
void Garage::browse(int step) {
    hub_.screens().clickSound();
    showModel(hub_.PlayerToSelect, false);
    const int last = truckCount() - 1;
    int& shown = hub_.PlayerToSelect;
    if (step > 0)
        shown = shown >= last ? 0 : shown + 1;
    else
        shown = shown <= 0 ? last : shown - 1;
    OpenGarage(shown);
}

void Garage::Next() {
    browse(1);
}

void Garage::Previous() {
    browse(-1);
}

void Garage::SelectPlayer() {
    if (AudioSource* s = hub_.scene().Source.get()) s->playOneShot(hub_.scene().btn_click, 0.7f);
    StoredKeys::PlayerNo.write(hub_.PlayerToSelect);
    Time::setTimeScale(1);
    AudioListener::setVolume(1);
    if (AnimatedLabel* price = hub_.PriceTxt.get()) {
        if (auto* label = price->gameObject().getComponent<UiText>())
            label->setText("Player selected.Hit play button");
    }
}

WingsData* Garage::shownWings() const {
    if (hub_.PlayerToSelect < 0 || hub_.PlayerToSelect >= truckCount()) return nullptr;
    GameObject* model = hub_.DummyCars[hub_.PlayerToSelect].get();
    return model ? model->getComponent<WingsData>() : nullptr;
}

void Garage::WingsNext() {
    hub_.screens().clickSound();
    if (WingsData* wings = shownWings()) wings->ActiveNextWing();
}

void Garage::WingsPrev() {
    hub_.screens().clickSound();
    if (WingsData* wings = shownWings()) wings->ActivePreviousWing();
}

void Garage::WatchVideoAdForFreeCar() {
    hub_.screens().clickSound();
    StoredKeys::AdForCar.write(1);
    StoredKeys::AdForFuel.write(0);
    if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}

void Garage::RewardForCar() {
    StoredKeys::TotalWatchedVideos.write(StoredKeys::TotalWatchedVideos.read() + 1);
    OpenGarage(hub_.PlayerToSelect);
}
