/*
 * Shows one truck model at a time on the garage's screen, with its figures and whether it may be
 * selected. PlayerToSelect is the state the methods share: browse hides the current model, moves
 * the index and calls OpenGarage, which stops the driven truck and redraws the whole screen.
 * SelectPlayer stores the index under PlayerNo and leaves the screen open. Watched videos are
 * counted in the store, and RewardForCar redraws through OpenGarage so that a changed lock shows
 * at once.
 */
#include "game/flow/Garage.h"

#include "game/ads/AdmobManager.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/flow/PlayerTruck.h"
#include "game/flow/Tutorial.h"
#include "game/hub/GameplayScene.h"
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

void Garage::describe(TypeInfo<Garage>& t) {
    t.field("DummyCars", &Garage::DummyCars)
        .field("PlayerToSelect", &Garage::PlayerToSelect)
        .field("LockObj", &Garage::LockObj)
        .field("LockImg", &Garage::LockImg)
        .field("CancelWarning", &Garage::CancelWarning)
        .field("PlayBtnGarage", &Garage::PlayBtnGarage)
        .field("SelectPlayerBtn", &Garage::SelectPlayerBtn)
        .field("VideoAdBtn", &Garage::VideoAdBtn)
        .field("PriceTxt", &Garage::PriceTxt)
        .field("PriceVideosText", &Garage::PriceVideosText)
        .field("TotalVodesWatched", &Garage::TotalVodesWatched)
        .field("VideosFillImg", &Garage::VideosFillImg)
        .field("ValueForVideoFillBar", &Garage::ValueForVideoFillBar)
        .field("CarNoText", &Garage::CarNoText)
        .field("SpeedStat", &Garage::SpeedStat)
        .field("EngineStat", &Garage::EngineStat)
        .field("SteerStat", &Garage::SteerStat)
        .field("SpeedStatImg", &Garage::SpeedStatImg)
        .field("EngineStatImg", &Garage::EngineStatImg)
        .field("SteerStatImg", &Garage::SteerStatImg)
        .field("VehicleSelectionPanel", &Garage::VehicleSelectionPanel)
        .field("GarageObj", &Garage::GarageObj)
        .op("MainMenuToGarage", &Garage::MainMenuToGarage)
        .op("OnClickGarage", &Garage::OnClickGarage)
        .op("OnClickGaragetwo", &Garage::OnClickGaragetwo)
        .op("GarageToMainMenu", &Garage::GarageToMainMenu)
        .op("OpenGarage", &Garage::OpenGarage)
        .op("Next", &Garage::Next)
        .op("Previous", &Garage::Previous)
        .op("SelectPlayer", &Garage::SelectPlayer)
        .op("WingsNext", &Garage::WingsNext)
        .op("WingsPrev", &Garage::WingsPrev)
        .op("WatchVideoAdForFreeCar", &Garage::WatchVideoAdForFreeCar)
        .op("RewardForCar", &Garage::RewardForCar);
}

namespace {

void animate(const Ref<AnimatedLabel>& label, std::string text) {
    if (AnimatedLabel* l = label.get()) l->setText(std::move(text));
}

void showFigure(const Ref<UiText>& label, const Ref<UiImage>& bar, garage::Figure f) {
    setText(label, std::to_string(f.value));
    setFill(bar, f.fill);
}

}  // namespace

bool Garage::shown() const {
    return panels::shown(VehicleSelectionPanel);
}

int Garage::truckCount() const {
    return static_cast<int>(DummyCars.size());
}

// Ignores an index outside the list, such as the -1 that browsing back gives when DummyCars is
// empty.
void Garage::showModel(int truck, bool on) {
    if (truck < 0 || truck >= truckCount()) return;
    setActive(DummyCars[truck], on);
}

void Garage::MainMenuToGarage() {
    scene_.clickSound();
    setActive(scene_.MainMenuPanel, false);
    OnClickGarage();
    setActive(scene_.MainCamera, false);
    if (IAS_Manager::Instance) IAS_Manager::Instance->ResetMainBanners();
}

void Garage::OnClickGarage() {
    scene_.clickSound();
    // While the tutorial is up the garage stays shut and just the click is heard.
    if (Tutorial::shown(scene_._tutorial.get())) return;
    setActive(scene_.MainCamera, false);
    OpenGarage(PlayerToSelect);
}

void Garage::OnClickGaragetwo() {
    scene_.clickSound();
    if (Tutorial::shown(scene_._tutorial.get())) return;
    setActive(scene_.MainCamera, false);
    OpenGarage(PlayerToSelect);
    GameObject* truck = scene_.Player.get();
    // The truck has one engine sound for the road and another for the air; IsFly decides which is
    // silenced here.
    const bool flying = scene_.CS && scene_.CS->IsFly;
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
    // Exactly one of the two keys is 1, telling which kind of sound was chosen above: aero when
    // flying, bike otherwise.
    StoredKeys::aero.write(flying ? 1 : 0);
    StoredKeys::bike.write(flying ? 0 : 1);
}

// The garage's Back, as button or back key: to the menu it was opened from, or back to the road
// with the same truck (a new one would come with a full tank).
void Garage::GarageToMainMenu() {
    scene_.clickSound();
    // MainMenuRegion tells the two ways in apart. The way back has to be set through onBackToRoad
    // before the garage is left towards driving, since calling an empty std::function throws.
    if (!scene_.MainMenuRegion) {
        backToRoad_();
        return;
    }
    setActive(scene_.MainCamera, true);
    setActive(scene_.MainMenuPanel, true);
    setActive(VehicleSelectionPanel, false);
    setActive(GarageObj, false);
}

void Garage::OpenGarage(int No) {
    truck_.StopCar();
    showModel(PlayerToSelect, true);
    // Hidden for every truck first; the locked branch below brings it back.
    setActive(LockImg, false);
    setText(CarNoText, std::to_string(No + 1));
    showFigure(SpeedStat, SpeedStatImg, garage::speed(No));
    showFigure(EngineStat, EngineStatImg, garage::engine(No));
    showFigure(SteerStat, SteerStatImg, garage::steering(No));
    const int videos = StoredKeys::TotalWatchedVideos.read();
    // The lock is worked out afresh on each call, so coins or videos gained since the last one
    // count.
    const bool locked = garage::locked(No, StoredKeys::Cash.read(), videos);
    setActive(LockObj, locked);
    setActive(GarageObj, true);
    setActive(VehicleSelectionPanel, true);
    setActive(scene_.GamePlay, false);
    if (locked) {
        setActive(CancelWarning, false);
        setActive(LockImg, true);
        animate(PriceTxt, garage::priceText(No));
        setActive(PlayBtnGarage, false);
        setActive(SelectPlayerBtn, false);
        setActive(VideoAdBtn, true);
        setText(PriceVideosText, garage::videosText(No));
        setText(TotalVodesWatched, garage::videosWatchedText(videos, No));
        // The bar is full at 10 videos per step of No: No = 2 with 5 videos gives 1/2 * 5 * 0.1 =
        // 0.25. No has to be above 0 here, as it is the divisor.
        ValueForVideoFillBar = 1.0f / static_cast<float>(No);
        setFill(VideosFillImg, ValueForVideoFillBar * static_cast<float>(videos) * 0.1f);
    } else {
        setActive(PlayBtnGarage, true);
        setActive(VideoAdBtn, false);
        setActive(SelectPlayerBtn, true);
        animate(PriceTxt, "hit select button");
    }
}

// One truck on or back, wrapping round at either end.
void Garage::browse(int step) {
    scene_.clickSound();
    // Has to come before the index moves: OpenGarage switches the new model on but none off.
    showModel(PlayerToSelect, false);
    const int last = truckCount() - 1;
    // A reference, so the steps below change PlayerToSelect itself. With five trucks, Next from 4
    // gives 0 and Previous from 0 gives 4.
    int& shown = PlayerToSelect;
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
    if (AudioSource* s = scene_.Source.get()) s->playOneShot(scene_.btn_click, 0.7f);
    StoredKeys::PlayerNo.write(PlayerToSelect);
    Time::setTimeScale(1);
    AudioListener::setVolume(1);
    // Writes to the UiText on the label's own object instead of going through animate; the next
    // OpenGarage sets the line anew.
    if (AnimatedLabel* price = PriceTxt.get()) {
        if (auto* label = price->gameObject().getComponent<UiText>())
            label->setText("Player selected.Hit play button");
    }
}

// Gives nullptr for an index outside the list, an empty slot or a model without WingsData, and the
// wing buttons then do no more than click.
WingsData* Garage::shownWings() const {
    if (PlayerToSelect < 0 || PlayerToSelect >= truckCount()) return nullptr;
    GameObject* model = DummyCars[PlayerToSelect].get();
    return model ? model->getComponent<WingsData>() : nullptr;
}

void Garage::WingsNext() {
    scene_.clickSound();
    if (WingsData* wings = shownWings()) wings->ActiveNextWing();
}

void Garage::WingsPrev() {
    scene_.clickSound();
    if (WingsData* wings = shownWings()) wings->ActivePreviousWing();
}

void Garage::WatchVideoAdForFreeCar() {
    scene_.clickSound();
    // Set as a pair, so that a fuel request made earlier does not stay marked.
    StoredKeys::AdForCar.write(1);
    StoredKeys::AdForFuel.write(0);
    if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}

void Garage::RewardForCar() {
    // The count is not tied to a truck, and Fuel::RewardedFuel raises the same one, so fuel videos
    // count towards unlocking too.
    StoredKeys::TotalWatchedVideos.write(StoredKeys::TotalWatchedVideos.read() + 1);
    OpenGarage(PlayerToSelect);
}
