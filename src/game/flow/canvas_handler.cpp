/*
 * Passes the engine's callbacks on to the parts that do the work, and puts each part's fields into
 * one table. awake makes the hub findable and links the garage back to the screens, start readies
 * the parts that need it, and update steps them each frame. The play phase is not stored but
 * worked out from the panels and the current mission when asked.
 */
#include "game/flow/canvas_handler.h"

#include "game/flow/SoundCaptions.h"
#include "game/flow/Tutorial.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"

using namespace engine;

void canvas_handler::describe(TypeInfo<canvas_handler>& t) {
    // The scene record's references of types it does not know are named here.
    t.part(&canvas_handler::scene_)
        .field("CS", &canvas_handler::scene_, &GameplayScene::CS)
        .field("_tutorial", &canvas_handler::scene_, &GameplayScene::_tutorial)
        .part(&canvas_handler::coins_)
        .part(&canvas_handler::options_)
        .part(&canvas_handler::bindings_)
        .part(&canvas_handler::accessibility_)
        .part(&canvas_handler::focusHold_)
        .part(&canvas_handler::feedback_)
        .part(&canvas_handler::robot_)
        .part(&canvas_handler::truck_)
        .part(&canvas_handler::fuel_)
        .part(&canvas_handler::missions_)
        .part(&canvas_handler::respawn_)
        .part(&canvas_handler::garage_)
        .part(&canvas_handler::screens_);
}

void canvas_handler::awake() {
    instance = this;
    becomeCurrent();
    becomeMissionHub(*this);
    // screens_ is built with a reference to garage_, so the garage reaches the screens the other
    // way through this callback.
    garage_.onBackToRoad([this] { screens_.CloseGarage(); });
    // A scale of 0 left over from a pause would start the scene frozen.
    Time::setTimeScale(1);
    Screen::setKeepAwake(true);
}

void canvas_handler::start() {
    screens_.start();
    bindings_.start();
    options_.start();
    accessibility_.start();
}

void canvas_handler::update() {
    screens_.backKey();
    bindings_.update();
    options_.update();
    fuel_.update();
    truck_.boosterMeterStep();
    robot_.update();
    feedback_.update();
}

// The first match wins, so the order ranks the phases: with the garage open during a mission the
// answer is Garage, and the end window hides the mission that is still current beneath it. Without
// a live hub the answer is Loading.
PlayPhase canvas_handler::currentPhase() {
    const canvas_handler* hub = instance.get();
    if (!hub) return PlayPhase::Loading;
    auto shown = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    if (shown(hub->screens_.LoadingPanel)) return PlayPhase::Loading;
    if (shown(hub->garage_.VehicleSelectionPanel)) return PlayPhase::Garage;
    if (shown(hub->scene_.MainMenuPanel)) return PlayPhase::Menu;
    if (shown(hub->missions_.MissionEndWindow)) return PlayPhase::EndWindow;
    if (hub->missions_.CurrentMission) return PlayPhase::Mission;  // from the offer's GO to Continue
    return PlayPhase::Driving;
}

void canvas_handler::onApplicationFocus(bool focused) {
    screens_.onApplicationFocus(focused);
}

void canvas_handler::onApplicationPause(bool paused) {
    // Only the pause is passed on, as a loss of focus; coming back is left to
    // onApplicationFocus(true).
    if (paused) onApplicationFocus(false);
}

void canvas_handler::playSound(MissionHub::Sound sound) {
    switch (sound) {
        case MissionHub::Sound::Click:
            scene_.clickSound();
            break;
        case MissionHub::Sound::Offer:
            scene_.playOnce(scene_.PickupAudio);
            // Of these sounds only the offer's has a caption.
            SoundCaptions::heard(SoundCaptions::Cue::MissionOffer);
            break;
        case MissionHub::Sound::Message:
            scene_.playOnce(scene_.MessageBeep);
            break;
    }
}
