/*
 * Turns the jet's hits on fires into falling levels, falling parts and finally a won mission. A
 * hit passes from onParticleCollision to putOut once the level is used up; putOut counts the fire
 * in the hub mission's fire_value, and update compares that count with the goal and schedules
 * missioncomple. The mission number is read from the store at each use, while the mission object
 * comes from MissionHub, so every step copes with there being no hub.
 */
#include "game/missions/collision.h"

#include <string>

#include "game/hub/StoredKeys.h"
#include "game/missions/FallingObjects.h"
#include "game/missions/MissionHub.h"
#include "game/missions/MissionState.h"
#include "game/missions/mission_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphics.h"

using namespace engine;

void collision::describe(TypeInfo<collision>& t) {
    t.field("Rate", &collision::Rate)
        .field("Rate2", &collision::Rate2)
        .field("Rate3", &collision::Rate3)
        .field("Rate4", &collision::Rate4)
        .field("comple_bool", &collision::comple_bool)
        .op("missioncomple", &collision::missioncomple)
        .op("calother", &collision::calother);
}

namespace {

int runningMission() {
    return StoredKeys::current_Misson.read();
}

GameObject* runningMissionObject() {
    MissionHub* hub = MissionHub::current();
    return hub ? hub->mission().CurrentMission.get() : nullptr;
}

}  // namespace

void collision::awake() {
    instance = this;
}

// The slot must be 0 to 3, as it indexes the array unchecked. The reference leads to the field
// itself, so writing to it changes the fire's level.
float& collision::level(int slot) {
    float* levels[missions::kFireSlots] = {&Rate, &Rate2, &Rate3, &Rate4};
    return *levels[slot];
}

void collision::resetLevels() {
    for (int slot = 0; slot < missions::kFireSlots; ++slot) level(slot) = missions::kFullFire;
}

void collision::onParticleCollision(GameObject& col) {
    Log::info("is it");
    std::optional<int> slot = missions::fireSlot(col.tag());
    if (!slot) return;
    static const char* kHitLines[missions::kFireSlots] = {"fire111", "ruvo2", "ruvo3", "ruvo4"};
    Log::info(kHitLines[*slot]);
    float& L = level(*slot);
    // A fire already out takes no more hits, so putOut cannot count it twice before resetLevels.
    if (L <= 0) return;
    // From 10, hit 66 leaves about 0.1 and hit 67 takes the level below 0.
    L -= missions::kHitDrop;
    MissionHub* ch = MissionHub::current();
    if (auto goal = missions::fireGoal(runningMission()); goal && ch)
        if (UiImage* bar = ch->mission().fire_bar_image.get())
            bar->setFillAmount(bar->fillAmount() - goal->barStepPerHit);
    if (auto* flames = col.getComponent<ParticleSystem>()) flames->rateOverTime = L;
    if (L > 0) return;
    putOut(col, *slot);
}

void collision::putOut(GameObject& fire, int slot) {
    Log::info("box of " + std::to_string(slot + 1));
    if (auto* box = fire.getComponent<BoxCollider>()) box->setEnabled(false);
    fire.setActive(false);
    if (MissionHub* ch = MissionHub::current()) ++ch->mission().fire_value;
    missions::Release release = missions::releaseFor(runningMission(), slot);
    if (release.logsDown) Log::info("DOWN");
    if (GameObject* mission = runningMissionObject())
        for (std::string_view path : release.parts) FallingObjects::releaseAt(*mission, path);
    if (release.delayedReleaseAfter > 0) invoke("calother", release.delayedReleaseAfter);
}

void collision::update() {
    MissionHub* ch = MissionHub::current();
    // Nothing to check once the win is signalled (or before a mission): spares the store read.
    if (!ch || !ch->mission().fire_bool) return;
    auto goal = missions::fireGoal(runningMission());
    // The count must equal the goal exactly, for example 4 in mission 1.
    if (!goal || ch->mission().fire_value != goal->firesRequired) return;
    if (UiImage* bar = ch->mission().fire_bar_image.get()) bar->setFillAmount(0);
    if (!comple_bool) {
        invoke("missioncomple", missions::kWinDelay);
        comple_bool = true;
    }
    // Clearing this ends the checks above, so the win is scheduled once.
    ch->mission().fire_bool = false;
}

void collision::missioncomple() {
    if (MissionHub* ch = MissionHub::current()) ch->MissionEnd(true, 1, "Mission Complete");
    comple_bool = false;
    resetLevels();
}

// The mission is looked up when the delay has passed, not when it was set.
void collision::calother() {
    GameObject* mission = runningMissionObject();
    if (!mission) return;
    for (std::string_view path : missions::delayedRelease(runningMission()))
        FallingObjects::releaseAt(*mission, path);
}
