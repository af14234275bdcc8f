#include "game/flow/canvas_handler.h"

#include "game/flow/Tutorial.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"

using namespace engine;

canvas_handler* canvas_handler::instance = nullptr;

void canvas_handler::describe(TypeInfo<canvas_handler>& t) {
    // The scene record's references of types it does not know are named here.
    t.part(&canvas_handler::scene_)
        .field("CS", &canvas_handler::scene_, &GameplayScene::CS)
        .field("_tutorial", &canvas_handler::scene_, &GameplayScene::_tutorial)
        .part(&canvas_handler::coins_)
        .part(&canvas_handler::options_)
        .part(&canvas_handler::bindings_)
        .part(&canvas_handler::focusHold_)
        .part(&canvas_handler::feedback_)
        .part(&canvas_handler::robot_)
        .part(&canvas_handler::truck_)
        .part(&canvas_handler::fuel_)
        .part(&canvas_handler::missions_)
        .part(&canvas_handler::respawn_)
        .part(&canvas_handler::garage_)
        .part(&canvas_handler::screens_);
    // The mission fields the scene binds, until they move into the mission flow.
    t.field("mission_continue", &canvas_handler::mission_continue)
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
        .field("fire_bool", &canvas_handler::fire_bool);
}

void canvas_handler::awake() {
    instance = this;
    becomeCurrent();
    becomeMissionHub();
    garage_.onBackToRoad([this] { screens_.CloseGarage(); });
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
    fuel_.update();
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

void canvas_handler::playSound(MissionHub::Sound sound) {
    switch (sound) {
        case MissionHub::Sound::Click:
            scene_.clickSound();
            break;
        case MissionHub::Sound::Offer:
            scene_.playOnce(scene_.PickupAudio);
            break;
        case MissionHub::Sound::Message:
            scene_.playOnce(scene_.MessageBeep);
            break;
    }
}
