/*
 * Drives a mission from offer to payout, with delayed calls and routines run on the hub's mission
 * controller. RandomMission shows an offer, which ends through GO, Abort or CloseMAssignPanel; the
 * last two arm the next offer. GO creates the mission object, starts the clock and leaves the
 * offer cycle idle. MissionEnd then closes the running mission and starts MissionEndStep, which
 * pays and opens the end window, and Continue destroys the mission object and arms the next offer.
 * CurrentMission is kept past MissionEnd because the end report still reads it.
 */
#include "game/missions/MissionFlow.h"

#include <string>
#include "game/ads/AdmobManager.h"

#include "game/hub/StoredKeys.h"
#include "game/missions/EndWindowRewards.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionHub.h"
#include "game/missions/MissionPrompts.h"
#include "game/missions/SiteClearance.h"
#include "game/missions/collision.h"
#include "game/missions/mission_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/fx/particle_system.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"

using namespace engine;

// The operation names matter beyond the scene: arm and the mission clock schedule RandomMission,
// CloseMAssignPanel and Timer_StartForM by these strings, so a rename has to be made in both
// places. Fields such as CurrentMission and mission_continue are inherited from MissionState.
void MissionFlow::describe(TypeInfo<MissionFlow>& t) {
    t.field("NextOfferStep", &MissionFlow::NextOfferStep);
    t.field("mission_Templates", &MissionFlow::mission_Templates);
    t.field("Mission_description_string", &MissionFlow::Mission_description_string);
    t.field("mission_Assign_panel", &MissionFlow::mission_Assign_panel);
    t.field("Mission_des_text", &MissionFlow::Mission_des_text);
    t.field("MissionEndWindow", &MissionFlow::MissionEndWindow);
    t.field("MissionEndStatus", &MissionFlow::MissionEndStatus);
    t.field("DriveTimeText", &MissionFlow::DriveTimeText);
    t.field("RewardText", &MissionFlow::RewardText);
    t.field("CoinsMC", &MissionFlow::CoinsMC);
    t.field("InstructionText", &MissionFlow::InstructionText);
    t.field("InstructionHint", &MissionFlow::InstructionHint);
    t.field("GarageBtn", &MissionFlow::GarageBtn);
    t.field("fireBar", &MissionFlow::fireBar);
    t.field("fire_bar_image", &MissionFlow::fire_bar_image);
    t.field("DistCounter", &MissionFlow::DistCounter);
    t.field("DistcounterText", &MissionFlow::DistcounterText);
    t.field("DisplayImage", &MissionFlow::DisplayImage);
    t.field("CurrentMissionNo", &MissionFlow::CurrentMissionNo);
    t.field("RandomNumber", &MissionFlow::RandomNumber);
    t.field("CurrentMission", &MissionFlow::CurrentMission);
    t.field("mission_continue", &MissionFlow::mission_continue);
    t.field("CounterForMission", &MissionFlow::CounterForMission);
    t.field("minutes", &MissionFlow::minutes);
    t.field("seconds", &MissionFlow::seconds);
    t.field("niceTime", &MissionFlow::niceTime);
    t.field("fire_bool", &MissionFlow::fire_bool);
    t.op("RandomMission", &MissionFlow::RandomMission)
        .op("Again", &MissionFlow::Again)
        .op("PlayerClosestMissionNO", &MissionFlow::PlayerClosestMissionNO)
        .op("Mission_Assign_Fn", &MissionFlow::Mission_Assign_Fn)
        .op("CloseMAssignPanel", &MissionFlow::CloseMAssignPanel)
        .op("GO", &MissionFlow::GO)
        .op("Abort", &MissionFlow::Abort)
        .op("Continue", &MissionFlow::Continue)
        .op("StartTimerForM", &MissionFlow::StartTimerForM)
        .op("Timer_StartForM", &MissionFlow::Timer_StartForM)
        .op("StopTimerForM", &MissionFlow::StopTimerForM)
        .op("ShowMessage", &MissionFlow::ShowMessage)
        .op("SetInstructionText", &MissionFlow::SetInstructionText)
        .op("InstructionGoOn", &MissionFlow::InstructionGoOn)
        .op("DoubleCoins", &MissionFlow::DoubleCoins)
        .op("GetCoins", &MissionFlow::GetCoins)
        .op("RewardedCoins", &MissionFlow::RewardedCoins)
        .op("PickThings", &MissionFlow::PickThings)
        .op("GoAway", &MissionFlow::GoAway);
}

bool MissionFlow::running() const {
    return mission_continue;
}

// Null when the window is unset or carries no EndWindowRewards; the callers then skip the reward
// step and the rest of their work goes on.
EndWindowRewards* MissionFlow::endWindowRewards() const {
    GameObject* window = MissionEndWindow.get();
    return window ? window->getComponent<EndWindowRewards>() : nullptr;
}

void MissionFlow::DoubleCoins() {
    hub_.playSound(MissionHub::Sound::Click);
    if (EndWindowRewards* r = endWindowRewards()) r->DoubleCoins();
}

void MissionFlow::GetCoins() {
    hub_.playSound(MissionHub::Sound::Click);
    if (EndWindowRewards* r = endWindowRewards()) r->GetCoins();
}

void MissionFlow::RewardedCoins() {
    if (EndWindowRewards* r = endWindowRewards()) r->rewardWatched();
}

namespace {

bool shown(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

void setActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

void setText(const Ref<UiText>& label, const std::string& text) {
    if (UiText* t = label.get()) t->setText(text);
}

}  // namespace

// Both calls are cancelled before either is set, so at most one is pending and an old closing call
// cannot hide a newer offer. With None nothing is scheduled and `after` is unused.
void MissionFlow::arm(OfferStep step, float after) {
    engine::Component& controller = hub_.missionController();
    controller.cancelInvoke("RandomMission");
    controller.cancelInvoke("CloseMAssignPanel");
    NextOfferStep = step;
    if (step == OfferStep::Offer) controller.invoke("RandomMission", after);
    if (step == OfferStep::CloseOffer) controller.invoke("CloseMAssignPanel", after);
}

void MissionFlow::scheduleFirstOffer(float delay) {
    arm(OfferStep::Offer, delay);
}

// Without CaptionHold, an offer left unanswered is closed after 7 s and the next follows 20 s
// later, 27 s from one to the next. A blocked one is tried again after 20 s without drawing a
// mission.
void MissionFlow::RandomMission() {
    NextOfferStep = OfferStep::None;
    if (hub_.offerBlocked()) {
        Again();
        return;
    }
    Mission_Assign_Fn(PlayerClosestMissionNO());
    // At the player's pace the offer stays until GO or NO THANKS.
    arm(CaptionHold::on() ? OfferStep::None : OfferStep::CloseOffer, kOfferShownFor);
}

void MissionFlow::Again() {
    arm(OfferStep::Offer, kRetryAfter);
}

// A pinned index replaces the draw and is not checked against the templates here; GO does that
// before using it. The draw's limit depends on how many missions have ended, since MissionEnd
// raises MissionPlayed.
int MissionFlow::PlayerClosestMissionNO() {
    RandomNumber =
        pinned_ ? *pinned_ : Random::range(0, missions::missionIndexLimit(StoredKeys::MissionPlayed.read()));
    return RandomNumber;
}

void MissionFlow::Mission_Assign_Fn(int i) {
    Log::info(std::to_string(i) + " Mission no..............");
    hub_.playSound(MissionHub::Sound::Offer);
    hub_.showMissionMap(false);
    setActive(mission_Assign_panel, true);
    if (AnimatedLabel* label = Mission_des_text.get())
        if (i >= 0 && i < static_cast<int>(Mission_description_string.size()))
            label->setText(Mission_description_string[i]);
    // Stored even when no text exists for it, because GO starts whatever index was offered last.
    CurrentMissionNo = i;
}

void MissionFlow::CloseMAssignPanel() {
    NextOfferStep = OfferStep::None;
    setActive(mission_Assign_panel, false);
    arm(OfferStep::Offer, kRetryAfter);
}

void MissionFlow::Abort() {
    hub_.playSound(MissionHub::Sound::Click);
    setActive(mission_Assign_panel, false);
    arm(OfferStep::Offer, kNextAfter);
}

void MissionFlow::GO() {
    hub_.playSound(MissionHub::Sound::Click);
    int index = CurrentMissionNo;
    if (index < 0 || index >= static_cast<int>(mission_Templates.size()) ||
        !mission_Templates[index]) {
        // A scene without this template: nothing to start, so the offer simply goes away.
        Log::error("Mission " + std::to_string(index) + " has no template; offer dropped");
        setActive(mission_Assign_panel, false);
        arm(OfferStep::Offer, kNextAfter);
        return;
    }
    GameObject& site = *mission_Templates[index];
    // Cleared before the mission object exists, using the template's own footprint; a template
    // that yields none skips this step.
    if (auto footprint = missions::footprintOf(site))
        missions::clearSite(*footprint, hub_.missionTruck(), hub_.robotOnFoot());
    CurrentMission = Engine::current().instantiate(site);
    // Stays suspended through the end report; Continue lifts it.
    hub_.suspendFuel(true);
    if (shown(mission_Assign_panel)) setActive(mission_Assign_panel, false);
    StartTimerForM();
    // MissionEnd returns at once unless this is set, so it has to be true before anything can
    // report an end.
    mission_continue = true;
    fire_value = 0;
    fire_bool = true;
    arm(OfferStep::None, 0);  // no offers while the mission runs
    setActive(GarageBtn, false);
    // A rescue has no fires: its counter shows the way instead of the fire bar.
    const bool fires = !CurrentMission->getComponent<MissionHandler>();
    setActive(fireBar, fires);
    // Stored counting from 1, so index 2 is written as 3; MissionEndStep reads it back to look up
    // the reward.
    StoredKeys::current_Misson.write(index + 1);
    hub_.missionController().startRoutine(SetInstructionText(
        fires ? "You can see Fire's location in minimap" : "Pick up the passenger in the green ring"));
    hub_.showMissionMap(true);
}

void MissionFlow::StartTimerForM() {
    CounterForMission = 0;
    // Starting again while the clock runs must not leave two repeating calls, which would count 2
    // for each second. The first tick comes after 1 s.
    hub_.missionController().cancelInvoke("Timer_StartForM");
    hub_.missionController().invokeRepeating("Timer_StartForM", 1, 1);
}

void MissionFlow::Timer_StartForM() {
    ++CounterForMission;
}

void MissionFlow::StopTimerForM() {
    hub_.missionController().cancelInvoke("Timer_StartForM");
}

void MissionFlow::InstructionGoOn() {
    instructionHold_.tapped();
}

void MissionFlow::ShowMessage(const std::string& Message) {
    hub_.missionController().startRoutine(SetInstructionText(Message));
}

// The text is taken by value because the routine may outlive the caller's string across its waits.
Routine MissionFlow::SetInstructionText(std::string message) {
    hub_.playSound(MissionHub::Sound::Message);
    GameObject* box = InstructionText.get();
    if (box) {
        box->setActive(true);
        if (box->childCount() > 1) box->child(1)->setActive(true);
        if (box->childCount() > 0)
            if (auto* label = box->child(0)->getComponent<AnimatedLabel>()) label->setText(message);
    }
    instructionHold_.show(box, box && box->childCount() > 0 ? box->child(0)->getComponent<UiText>() : nullptr,
                          InstructionHint.get());
    // With CaptionHold on, the box stays until wentOn reports that the player went on, the tap
    // arriving through InstructionGoOn; otherwise it closes after two waits of 2 s, 4 s in all.
    if (CaptionHold::on()) {
        auto wentOn = [this] { return instructionHold_.wentOn(); };
        co_await WaitUntil{wentOn};
        setActive(InstructionText, false);
        co_return;
    }
    co_await WaitSeconds{2};
    if (GameObject* b = InstructionText.get(); b && b->childCount() > 1) b->child(1)->setActive(true);
    co_await WaitSeconds{2};
    setActive(InstructionText, false);
}

// The first report wins: a second one, such as a loss arriving after a win, finds mission_continue
// false and returns, so MissionPlayed rises by one and the mission's reward is paid at most once.
void MissionFlow::MissionEnd(bool Complete, float WaitForSecond, const std::string& Title) {
    if (!mission_continue) return;
    StoredKeys::MissionPlayed.write(StoredKeys::MissionPlayed.read() + 1);
    mission_continue = false;
    StopTimerForM();
    hub_.showMissionMap(false);
    if (!Complete && collision::instance) collision::instance->resetLevels();
    // The seated figure belongs to the truck, not the mission object, so destroying the mission in
    // Continue would not hide it.
    if (GameObject* mission = CurrentMission.get())
        if (auto* rescue = mission->getComponent<MissionHandler>()) rescue->leaveTruck();
    hub_.missionController().startRoutine(MissionEndStep(Complete, WaitForSecond, Title));
}

// Pays first, then waits, then fills in and opens the window. Title is copied into the routine
// because it is read only after the wait.
Routine MissionFlow::MissionEndStep(bool Status, float WaitForSecond, std::string Title) {
    const int reward = missions::rulesFor(StoredKeys::current_Misson.read()).reward;
    if (Status) {
        hub_.payReward(reward);
        if (UiText* t = MissionEndStatus.get()) t->color = Color{0, 1, 0, 1};
        setText(RewardText, std::to_string(reward));
    } else {
        if (UiText* t = MissionEndStatus.get()) t->color = Color{1, 0, 0, 1};
        setText(RewardText, "00");
    }
    hub_.showDrivingDisplay(false);
    co_await WaitSeconds{WaitForSecond};
    setText(MissionEndStatus, Title);
    // Integer division drops the part minute: 125 s gives 2 minutes and 125 - 120 = 5 seconds.
    minutes = static_cast<float>(CounterForMission / 60);
    seconds = static_cast<float>(CounterForMission - 60 * (CounterForMission / 60));
    niceTime = missions::missionTime(CounterForMission);
    setText(DriveTimeText, niceTime);
    setText(CoinsMC, hub_.cashShown());
    if (Status) MissionPrompts::missionWon(CurrentMission.get());
    // Set up before the window is shown; a lost mission passes 0, whatever reward its rules name.
    if (EndWindowRewards* rewards = endWindowRewards()) rewards->open(Status, Status ? reward : 0);
    setActive(MissionEndWindow, true);
    hub_.robotBackIntoTruck();
    if (AdmobManager::instance) AdmobManager::instance->ShowInterstitial();
}

// Undoes what GO set up: the mission object goes, the garage button returns, the fuel suspension
// ends and the next offer is armed. The object can be destroyed here because the end report has
// finished reading it by the time the window is open.
void MissionFlow::Continue() {
    hub_.playSound(MissionHub::Sound::Click);
    if (GameObject* mission = CurrentMission.get()) Engine::current().destroy(mission);
    setActive(MissionEndWindow, false);
    setActive(DistCounter, false);
    fire_value = 0;
    if (UiImage* bar = fire_bar_image.get()) bar->setFillAmount(1);
    setActive(GarageBtn, true);
    setActive(fireBar, false);
    // The fire-hit handler sits on the water jet's emitter.
    if (collision* jet = collision::instance.get())
        if (auto* emitter = jet->gameObject().getComponent<ParticleSystem>())
            emitter->emissionEnabled = false;
    hub_.suspendFuel(false);
    hub_.showDrivingDisplay(true);
    arm(OfferStep::Offer, kNextAfter);
}

// GO treats a mission without a MissionHandler as one with fires; on such a mission this and
// GoAway do nothing.
void MissionFlow::PickThings() {
    if (GameObject* mission = CurrentMission.get())
        if (auto* rescue = mission->getComponent<MissionHandler>()) rescue->GoToCar();
}

void MissionFlow::GoAway() {
    if (GameObject* mission = CurrentMission.get())
        if (auto* rescue = mission->getComponent<MissionHandler>()) rescue->GoToTarget();
}
